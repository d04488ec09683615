import QtQuick
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Scene

// One job as a card 200 points tall: the cells it touched, its people and status pill, the privacy
// badge, the title, a preview of the last message (else the prompt) and, at the bottom, the
// message count and the job's age.
JobCardBase {
    id: card
    statusDot: dot
    height: 200

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: TKPalette.secondaryBackground
    }

    Column {
        id: body
        x: 12
        y: 12
        width: card.width - 24
        height: footer.y - 8 - y
        spacing: 8
        clip: true

        Item {
            width: body.width
            height: Math.max(card.iconBarSize, trailing.height)
            AssetIconStack {
                visible: card.look.hasDisplayAssets
                anchors.verticalCenter: parent.verticalCenter
                look: card.look
                iconSize: card.iconBarSize
                maxIcons: 3
            }
            Row {
                id: trailing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                JobPeople {
                    anchors.verticalCenter: parent.verticalCenter
                    look: card.look
                    size: card.iconBarSize
                }
                // The status pill: never narrower than its text.
                Rectangle {
                    visible: card.look.hasStatus
                    anchors.verticalCenter: parent.verticalCenter
                    width: pill.implicitWidth + 12
                    height: pill.implicitHeight + 6
                    radius: height / 2
                    color: Theme.withAlpha(card.statusColor, 0.1)
                    Row {
                        id: pill
                        x: 6
                        y: 3
                        spacing: 4
                        Rectangle {
                            id: dot
                            anchors.verticalCenter: parent.verticalCenter
                            width: 6
                            height: 6
                            radius: 3
                            color: card.statusColor
                        }
                        WText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.look.statusLabel
                            font.pixelSize: WidgetStyle.caption2
                            font.weight: Font.Medium
                            color: card.statusColor
                        }
                    }
                }
            }
        }

        JobLayerBadge {
            look: card.look
        }

        WText {
            width: body.width
            text: card.look.title
            wrapMode: Text.Wrap
            maximumLineCount: 2
            font.pixelSize: WidgetStyle.footnote
            font.weight: Font.DemiBold
        }

        WText {
            visible: text !== ""
            width: body.width
            text: card.look.preview
            wrapMode: Text.Wrap
            maximumLineCount: Math.max(1, card.look.previewMaxLines)
            font.pixelSize: WidgetStyle.caption2
            color: card.look.previewIsPrompt ? TKPalette.textTertiary : TKPalette.textSecondary
        }
    }

    Row {
        id: footer
        x: 12
        y: card.height - 12 - height
        width: card.width - 24
        spacing: 4
        Row {
            visible: card.look.messageCount !== ""
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "bubble.left"
                size: WidgetStyle.caption2
                color: TKPalette.textTertiary
            }
            WText {
                anchors.verticalCenter: parent.verticalCenter
                text: card.look.messageCount
                font.pixelSize: WidgetStyle.caption2
                color: TKPalette.textTertiary
            }
        }
        WText {
            visible: card.look.messageCount !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: "\u00b7"
            font.pixelSize: WidgetStyle.caption2
            color: TKPalette.textTertiary
        }
        WText {
            anchors.verticalCenter: parent.verticalCenter
            text: card.ageText
            font.pixelSize: WidgetStyle.caption2
            color: TKPalette.textTertiary
        }
    }
}
