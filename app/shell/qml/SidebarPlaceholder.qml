import QtQuick
import Tarvik.Kit

// Stands in the sidebar column until the sidebar is built.
Rectangle {
    color: TKPalette.secondaryBackground
    Accessible.name: qsTr("Sidebar")
    Text {
        anchors.centerIn: parent
        width: parent.width - 32
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTr("Worlds and scenes appear here.")
        font.pixelSize: 13
        color: TKPalette.textTertiary
    }
}
