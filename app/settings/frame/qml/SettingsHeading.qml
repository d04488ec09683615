import QtQuick
import Tarvik.Kit

// The heading of a block: capitals, small and faint, 22 points above it.
Item {
    id: root
    property string text
    width: parent ? parent.width : implicitWidth
    implicitHeight: label.implicitHeight + 28
    Text {
        id: label
        x: 4
        y: 22
        width: root.width - 4
        text: root.text.toUpperCase()
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.Medium
        font.letterSpacing: 0.4
        color: TKPalette.textTertiary
        elide: Text.ElideRight
    }
}
