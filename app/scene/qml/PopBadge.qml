import QtQuick
import Tarvik.Kit

// The label of a marked cell or item in select mode: white on an accent disc, popping in when it
// appears.
Rectangle {
    id: badge
    property string label
    property real size: 18
    property real fontSize: 10

    width: size
    height: size
    radius: size / 2
    color: TKPalette.accent
    scale: 0.3
    opacity: 0
    Component.onCompleted: { scale = 1; opacity = 1 }
    Behavior on scale { SpringAnimation { spring: 4; damping: 0.3; epsilon: 0.01 } }
    Behavior on opacity { NumberAnimation { duration: 200 } }

    Text {
        anchors.centerIn: parent
        text: badge.label
        textFormat: Text.PlainText
        font.family: Theme.monospaceFamily
        font.pixelSize: badge.fontSize
        font.bold: true
        color: "white"
    }
}
