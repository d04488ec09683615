import QtQuick
import Tarvik.Kit

// A scene's or a member's row: the title with an optional badge, the money over a second line.
Item {
    id: root
    property var entry: ({})
    implicitHeight: Math.max(titleRow.implicitHeight, figures.implicitHeight) + 24
    Row {
        id: titleRow
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Text { text: root.entry.title ?? ""; textFormat: Text.PlainText; font.pixelSize: 16; color: TKPalette.textPrimary }
        UsageBadge { text: root.entry.badge ?? ""; anchors.verticalCenter: parent.verticalCenter }
    }
    Column {
        id: figures
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text { anchors.right: parent.right; text: root.entry.money ?? ""; font.pixelSize: 16; color: TKPalette.textPrimary }
        Text { anchors.right: parent.right; text: root.entry.line ?? ""; font.pixelSize: 13; color: TKPalette.textTertiary }
    }
}
