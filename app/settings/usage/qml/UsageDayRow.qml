import QtQuick
import Tarvik.Kit

// A day: its label, a bar against the period's highest day, its spend.
Item {
    id: root
    property var entry: ({})
    implicitHeight: label.implicitHeight + 16
    Text {
        id: label
        x: 16
        width: 60
        anchors.verticalCenter: parent.verticalCenter
        text: root.entry.label ?? ""
        font.pixelSize: 16
        color: TKPalette.textPrimary
    }
    Item {
        id: barSpace
        anchors.left: label.right
        anchors.right: money.left
        anchors.verticalCenter: parent.verticalCenter
        height: 8
        Rectangle {
            width: Math.max(4, barSpace.width * (root.entry.fraction ?? 0))
            height: 8
            radius: 2
            color: Theme.withAlpha(TKPalette.accent, 0.6)
        }
    }
    Text {
        id: money
        anchors.right: parent.right
        anchors.rightMargin: 16
        width: 60
        horizontalAlignment: Text.AlignRight
        anchors.verticalCenter: parent.verticalCenter
        text: root.entry.money ?? ""
        font.pixelSize: 13
        color: TKPalette.textTertiary
    }
}
