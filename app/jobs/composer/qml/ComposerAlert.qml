import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// One of the composer's questions or notices over the window, drawn in the kit's colours: a title,
// a message and its buttons (KitButtons put in `buttons`, laid out at the trailing side, the first
// one rightmost). Escape closes it.
KitSheet {
    id: root
    radius: 14
    fill: TKPalette.surface
    edge: TKPalette.border
    property string title
    property string message
    default property alias buttons: buttonRow.data
    parent: Overlay.overlay
    width: Math.min(380, parent ? parent.width - 48 : 380)
    padding: 20
    contentItem: Column {
        spacing: 10
        Text {
            width: root.availableWidth
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        Text {
            width: root.availableWidth
            text: root.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: TKPalette.textSecondary
        }
        Item {
            width: root.availableWidth
            height: buttonRow.height + 8
            Row {
                id: buttonRow
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                layoutDirection: Qt.RightToLeft
                spacing: 8
            }
        }
    }
}
