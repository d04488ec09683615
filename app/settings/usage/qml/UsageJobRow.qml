import QtQuick
import Tarvik.Kit

// A recent job: its title and model with when it ran, and what it cost.
Item {
    id: root
    property var entry: ({})
    implicitHeight: texts.implicitHeight + 24
    Column {
        id: texts
        x: 16
        width: parent.width - 32 - cost.implicitWidth - 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text { width: parent.width; text: root.entry.title ?? ""; textFormat: Text.PlainText; font.pixelSize: 16; color: TKPalette.textPrimary; elide: Text.ElideRight }
        Text { width: parent.width; text: root.entry.line ?? ""; textFormat: Text.PlainText; font.pixelSize: 13; color: TKPalette.textTertiary; elide: Text.ElideRight }
    }
    Text {
        id: cost
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: root.entry.money ?? ""
        font.pixelSize: 16
        color: TKPalette.textPrimary
    }
}
