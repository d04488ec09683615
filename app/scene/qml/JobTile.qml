import QtQuick
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Scene

// The compact form of a job, 96 points tall and centred: the cells it touched and its people on
// top, then the privacy badge, a two-line title and the status line (dot, age, message count).
// It has no background of its own; the grid that holds it draws any marks around it.
JobCardBase {
    id: tile
    statusDot: dot
    height: 96
    iconBarSize: 16

    Column {
        x: 4
        y: 6
        width: tile.width - 8
        height: tile.height - 12
        spacing: 2
        clip: true

        Item {
            x: 2
            width: parent.width - 4
            height: tile.iconBarSize
            AssetIconStack {
                visible: tile.look.hasDisplayAssets
                anchors.verticalCenter: parent.verticalCenter
                look: tile.look
                iconSize: tile.iconBarSize
                maxIcons: 2
            }
            JobPeople {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                look: tile.look
                size: tile.iconBarSize
            }
        }

        Column {
            id: texts
            width: parent.width
            spacing: 1
            JobLayerBadge {
                anchors.horizontalCenter: parent.horizontalCenter
                look: tile.look
            }
            WText {
                width: texts.width
                text: tile.look.title
                wrapMode: Text.Wrap
                maximumLineCount: 2
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: WidgetStyle.caption2
                font.weight: Font.Medium
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 3
                Rectangle {
                    id: dot
                    visible: tile.look.hasStatus
                    anchors.verticalCenter: parent.verticalCenter
                    width: 5
                    height: 5
                    radius: 2.5
                    color: tile.statusColor
                }
                WText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: tile.ageText
                    font.pixelSize: WidgetStyle.caption2
                    color: tile.statusColor
                }
                WText {
                    visible: tile.look.messageCount !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\u00b7"
                    font.pixelSize: WidgetStyle.caption2
                    color: tile.statusColor
                }
                WText {
                    visible: tile.look.messageCount !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    text: tile.look.messageCount
                    font.pixelSize: WidgetStyle.caption2
                    color: tile.statusColor
                }
                SymbolIcon {
                    visible: tile.look.messageCount !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    name: "bubble.left"
                    size: WidgetStyle.caption2
                    color: tile.statusColor
                }
            }
        }
    }
}
