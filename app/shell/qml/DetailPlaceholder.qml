import QtQuick
import Tarvik.Kit

// Stands in the detail column until the scene page is built.
Rectangle {
    color: TKPalette.background
    Accessible.name: qsTr("Scene")
    Column {
        anchors.centerIn: parent
        spacing: 8
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "square.grid.2x2"
            size: 40
            color: TKPalette.textTertiary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Select a scene")
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textSecondary
        }
    }
}
