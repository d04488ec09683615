import QtQuick
import Tarvik.Kit

// The small closing paragraph under a card.
Item {
    id: root
    property string text
    width: parent ? parent.width : implicitWidth
    implicitHeight: label.implicitHeight + 6
    Text {
        id: label
        x: 12
        y: 6
        width: root.width - 24
        text: root.text
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: TKPalette.textTertiary
        wrapMode: Text.Wrap
    }
}
