import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Providers

// The view of a cell's first data source: a picker of "None" and the source type's views, or a
// hint to choose a data source first.
Item {
    id: field
    property string label
    property string sceneId
    property string firstSource
    property var choice: null
    signal chose(var viewId)
    implicitHeight: row.implicitHeight
    // The row stays while the data sources change: a new first source loads its views.
    Component.onCompleted: views.load(field.sceneId, field.firstSource)
    onFirstSourceChanged: views.load(field.sceneId, field.firstSource)

    ViewSelectModel { id: views }
    readonly property var offered: views.isLoading ? [] : views.viewsFor(field.firstSource)
    readonly property var choices: [{ id: null, name: qsTr("None") }].concat(field.offered)

    RowLayout {
        id: row
        width: parent.width
        spacing: 8
        Text {
            Layout.fillWidth: true
            text: field.label
            font.pixelSize: 14
            color: TKPalette.textPrimary
        }
        KitBusyIndicator {
            visible: views.isLoading
            running: visible
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
        }
        ComboBox {
            objectName: "viewChoices"
            visible: !views.isLoading && field.offered.length > 0
            model: field.choices
            textRole: "name"
            // No choice comes as undefined: it is the "None" row.
            currentIndex: field.choices.findIndex(c => (c.id ?? null) === (field.choice ?? null))
            displayText: currentIndex >= 0 ? currentText : ""
            onActivated: index => field.chose(field.choices[index].id)
            Accessible.name: field.label
        }
        Text {
            visible: !views.isLoading && field.offered.length === 0
            text: qsTr("Select a data source first")
            font.pixelSize: 13
            color: TKPalette.textSecondary
        }
    }
}
