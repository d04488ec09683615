import QtQuick
import Tarvik.Kit

// A small grey badge ("private", "Est"); nothing without text.
Rectangle {
    id: root
    property string text
    visible: root.text.length > 0
    implicitWidth: label.implicitWidth + 8
    implicitHeight: label.implicitHeight + 2
    radius: 3
    color: TKPalette.border
    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        font.pixelSize: 10
        font.weight: Font.Medium
        color: TKPalette.textTertiary
    }
}
