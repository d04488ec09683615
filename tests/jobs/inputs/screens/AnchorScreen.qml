import QtQuick
import Tarvik.Kit
import Tarvik.Jobs

Rectangle {
    id: root
    required property AnchorChipRowModel chips
    color: TKPalette.background
    AnchorChipRow {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        chips: root.chips
    }
}
