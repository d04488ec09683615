import QtQuick
import Tarvik.Kit
import Tarvik.Jobs

Rectangle {
    id: root
    required property AnchorChipRowModel chips
    color: TKPalette.background
    // The first three chips (a cell, an item, an unknown cell), then the end of the row ("AA").
    AnchorChipRow {
        width: 540
        anchors.verticalCenter: parent.verticalCenter
        chips: root.chips
    }
    AnchorChipRow {
        id: tail
        x: 540
        width: parent.width - 540
        anchors.verticalCenter: parent.verticalCenter
        chips: root.chips
        Component.onCompleted: Qt.callLater(tail.showLast)
    }
}
