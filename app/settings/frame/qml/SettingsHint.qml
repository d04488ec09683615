import QtQuick
import Tarvik.Kit

// The explanatory paragraph under a heading.
Item {
    id: root
    property string text
    width: parent ? parent.width : implicitWidth
    implicitHeight: label.implicitHeight + 10
    Text {
        id: label
        x: 4
        width: root.width - 8
        text: root.text
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: TKPalette.textTertiary
        wrapMode: Text.Wrap
    }
}
