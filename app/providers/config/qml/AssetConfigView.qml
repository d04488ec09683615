import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Providers

// The configuration editor of a placed cell: its name (unless a field is called "name") and one row
// per configuration field that shows. The presenter sets `assetId`, `configFields` (the type's
// declared fields), `orgId`, `sceneId`, then `shown`; it hears `saved` and `dismissed`.
ProviderSheetFrame {
    id: sheet
    property string assetId
    property var configFields: []
    property string orgId
    property string sceneId
    property bool shown: false
    readonly property alias model: editor
    signal saved()
    signal dismissed()

    title: editor.title
    // The presenter's other inputs may change in the same step as `shown`: the editor starts once
    // they have all taken their values.
    onShownChanged: sheet.shown ? Qt.callLater(sheet.present) : sheet.close()
    Component.onCompleted: if (sheet.shown) Qt.callLater(sheet.present)
    function present() {
        if (!sheet.shown)
            return;
        editor.openFor(sheet.assetId, sheet.configFields, sheet.orgId, sheet.sceneId);
        sheet.open();
    }
    onCancelled: editor.cancel()
    onClosed: {
        editor.cancel();
        sheet.dismissed();
    }
    trailing: KitButton {
        objectName: "configSaveButton"
        text: qsTr("Save")
        textColor: TKPalette.accent
        font.weight: Font.DemiBold
        enabled: !editor.isSaving
        onClicked: editor.save()
    }

    AssetConfigModel {
        id: editor
        onFinished: saved => {
            if (saved)
                sheet.saved();
            sheet.close();
        }
    }

    Flickable {
        objectName: "configRows"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 40
        clip: true
        ScrollBar.vertical: ScrollBar {}
        ColumnLayout {
            id: column
            x: 20
            y: 12
            width: parent.width - 40
            spacing: 16
            FormSection {
                visible: editor.showsNameSection
                Layout.fillWidth: true
                header: qsTr("Name")
                TKTextField {
                    objectName: "configNameField"
                    Layout.fillWidth: true
                    placeholderText: editor.originalName
                    text: editor.name
                    onTextEdited: editor.name = text
                    Accessible.name: qsTr("Name")
                }
            }
            Repeater {
                model: editor.rowList
                delegate: ConfigFieldRow {
                    required property string fieldId
                    Layout.fillWidth: true
                    row: editor.revision, editor.row(fieldId)
                    editorModel: editor
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: editor.isSaving
        color: Theme.withAlpha(TKPalette.background, 0.7)
        KitBusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
        }
    }

    ProviderAlert {
        objectName: "configErrorAlert"
        title: qsTr("Error")
        message: editor.errorMessage
        cancelText: qsTr("OK")
        shown: editor.errorMessage.length > 0
        onCancelled: editor.clearError()
    }
}
