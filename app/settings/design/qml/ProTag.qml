import QtQuick
import Tarvik.Kit

// The small "Pro" tag.
Rectangle {
    radius: 4
    color: "transparent"
    border.width: 1
    border.color: TKPalette.border
    implicitWidth: label.implicitWidth + 10
    implicitHeight: label.implicitHeight + 2
    Text {
        id: label
        anchors.centerIn: parent
        text: qsTr("Pro")
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: TKPalette.textSecondary
    }
}
