import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// The all-jobs sheet's own card: the title, the last message and the state, on a raised surface.
// A presenter with the scene's job cards gives those instead.
Rectangle {
    id: root
    property string jobId
    property string title
    property string detail
    property bool done: false
    property bool archived: false
    property bool small: false
    radius: 12
    color: TKPalette.surface
    border.color: TKPalette.border
    Accessible.name: root.title

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 4
        Text {
            Layout.fillWidth: true
            text: root.title
            font.pixelSize: root.small ? 12 : 14
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !root.small && root.detail.length > 0
            text: root.detail
            font.pixelSize: 12
            color: TKPalette.textSecondary
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
        }
        Item {
            Layout.fillHeight: true
            visible: root.small || root.detail.length === 0
        }
        RowLayout {
            spacing: 6
            Rectangle {
                width: 7
                height: 7
                radius: 3.5
                color: root.done ? TKPalette.success : TKPalette.accent
            }
            Text {
                text: root.archived ? qsTr("Archived") : root.done ? qsTr("Done") : qsTr("Open")
                font.pixelSize: 11
                color: TKPalette.textTertiary
            }
        }
    }
}
