import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// One search hit: its tile (the hit's tint or its kind's colour), title and detail line.
Item {
    id: row
    property string title
    property string detail
    property string symbol
    property string tileHex
    property bool current: false
    readonly property color tileColor: Theme.contrastingTint(row.tileHex, TKPalette.textSecondary, Theme.dark)
    implicitHeight: Math.max(32, texts.implicitHeight) + 8
    implicitWidth: 240
    Accessible.role: Accessible.ListItem
    Accessible.name: row.detail.length > 0 ? row.title + ", " + row.detail : row.title

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: -6
        anchors.rightMargin: -6
        radius: 8
        color: row.current ? TKPalette.surface : "transparent"
    }
    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        SidebarIconTile {
            side: 32
            symbolSize: 15
            symbol: row.symbol
            tileColor: row.tileColor
        }
        ColumnLayout {
            id: texts
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                font.pixelSize: 16
                color: TKPalette.textPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                Layout.fillWidth: true
                visible: row.detail.length > 0
                text: row.detail
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: TKPalette.textTertiary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Item { Layout.minimumWidth: 8 }
    }
}
