import QtQuick
import Tarvik.Kit

// The error line: red text with 10 points above; no room at all without a text (`shown` false).
Item {
    id: root
    property string text
    property bool shown: root.text.length > 0
    visible: root.shown
    width: parent ? parent.width : implicitWidth
    implicitHeight: root.shown ? label.implicitHeight + 10 : 0
    Text {
        id: label
        y: 10
        width: root.width
        text: root.text
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: TKPalette.error
        wrapMode: Text.Wrap
    }
}
