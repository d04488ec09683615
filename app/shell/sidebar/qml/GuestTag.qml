import QtQuick
import Tarvik.Kit

// Shown after the name of a world in which the user is only a guest.
Rectangle {
    implicitWidth: label.implicitWidth + 10
    implicitHeight: label.implicitHeight + 2
    radius: 4
    color: "transparent"
    border.width: 1
    border.color: TKPalette.border
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Guest: you are in some of its scenes, not the world")
    Text {
        id: label
        anchors.centerIn: parent
        text: qsTr("Guest")
        font.pixelSize: 11 // 10.5 points, rounded to a whole pixel size
        font.weight: Font.DemiBold
        color: TKPalette.textTertiary
    }
}
