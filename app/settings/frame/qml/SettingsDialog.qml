import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A confirmation or notice over the window: a title, a message and its buttons (SettingsButtons
// put in `buttons`, laid out at the trailing side, or in a column when `stacked`).
KitDialog {
    id: root
    radius: 14
    fill: TKPalette.surface
    edge: TKPalette.border
    closesOnClickBeside: true
    property string message
    property bool stacked: false
    default property alias buttons: buttonRow.data
    parent: Overlay.overlay
    width: Math.min(420, parent ? parent.width - 48 : 420)
    padding: 20
    topPadding: 20
    header: Text {
        text: root.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        padding: 20
        bottomPadding: 0
        font.pixelSize: 16
        font.weight: Font.DemiBold
        color: TKPalette.textPrimary
    }
    contentItem: Text {
        text: root.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: TKPalette.textSecondary
    }
    footer: Item {
        implicitHeight: buttonRow.implicitHeight + 20
        Grid {
            id: buttonRow
            anchors.right: parent.right
            anchors.rightMargin: 20
            columns: root.stacked ? 1 : 4
            layoutDirection: Qt.RightToLeft
            spacing: 8
        }
    }
}
