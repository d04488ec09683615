import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A kanban board: fixed-width columns with a tinted header (dot, label, count) and their cards. In
// a cell the board is a clipped snapshot; in full content the columns scroll sideways and each
// column's cards scroll on their own.
Item {
    id: root
    property var payload
    property int size: WidgetSize.Medium
    property bool fullContent: false

    implicitWidth: 600
    implicitHeight: 320
    clip: true

    KanbanViewModel {
        id: vm
        payload: root.payload
        size: root.size
    }

    Flickable {
        anchors.fill: parent
        contentWidth: board.width
        contentHeight: height
        interactive: root.fullContent
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds

        Row {
            id: board
            x: 16
            y: 16
            height: root.height - 32
            spacing: 12

            Repeater {
                model: WidgetRows { values: vm.columns }
                Column {
                    id: column
                    required property var modelData
                    width: vm.columnWidth
                    height: board.height
                    spacing: 8

                    Rectangle {
                        id: header
                        width: parent.width
                        height: headerRow.implicitHeight + 12
                        radius: 8
                        color: Theme.withAlpha(column.modelData.color, 0.08 * column.modelData.color.a)
                        Row {
                            id: headerRow
                            x: 8
                            y: 6
                            width: parent.width - 16
                            spacing: 6
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 8
                                height: 8
                                radius: 4
                                color: column.modelData.color
                            }
                            WText {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 14 - count.width - 6
                                text: column.modelData.label
                                font.pixelSize: WidgetStyle.caption
                                font.weight: Font.DemiBold
                            }
                            Rectangle {
                                id: count
                                anchors.verticalCenter: parent.verticalCenter
                                width: countText.implicitWidth + 12
                                height: countText.implicitHeight + 4
                                radius: height / 2
                                color: TKPalette.surface
                                WText {
                                    id: countText
                                    anchors.centerIn: parent
                                    text: column.modelData.countText
                                    font.pixelSize: WidgetStyle.caption2
                                    font.weight: Font.Medium
                                    color: TKPalette.textSecondary
                                }
                            }
                        }
                    }

                    WText {
                        visible: column.modelData.items.length === 0
                        topPadding: 8
                        bottomPadding: 8
                        text: qsTr("No items")
                        font.pixelSize: WidgetStyle.caption2
                        font.weight: Font.Medium
                        color: TKPalette.textSecondary
                    }

                    Flickable {
                        visible: column.modelData.items.length > 0
                        width: parent.width
                        height: parent.height - header.height - 8
                        contentHeight: cards.implicitHeight
                        interactive: root.fullContent
                        boundsBehavior: Flickable.StopAtBounds
                        clip: root.fullContent

                        Column {
                            id: cards
                            width: parent.width
                            spacing: 4
                            Repeater {
                                model: WidgetRows { values: column.modelData.items }
                                Rectangle {
                                    id: card
                                    required property var modelData
                                    width: cards.width
                                    height: cardColumn.implicitHeight + 16
                                    radius: 6
                                    color: TKPalette.secondaryBackground
                                    border.width: 1
                                    border.color: Theme.withAlpha(TKPalette.border, 0.4)
                                    Column {
                                        id: cardColumn
                                        x: 8
                                        y: 8
                                        width: parent.width - 16
                                        spacing: 2
                                        Row {
                                            width: parent.width
                                            spacing: 6
                                            SymbolIcon {
                                                id: cardIcon
                                                visible: card.modelData.icon.length > 0 && Symbols.known(card.modelData.icon)
                                                y: 1
                                                name: card.modelData.icon
                                                size: WidgetStyle.caption2
                                                color: TKPalette.textSecondary
                                            }
                                            Column {
                                                width: parent.width - (cardIcon.visible ? cardIcon.width + 6 : 0)
                                                spacing: 1
                                                WText {
                                                    width: parent.width
                                                    text: card.modelData.title
                                                    wrapMode: Text.Wrap
                                                    maximumLineCount: 2
                                                    font.pixelSize: WidgetStyle.caption
                                                    font.weight: Font.Medium
                                                }
                                                WText {
                                                    visible: card.modelData.hasSubtitle
                                                    width: parent.width
                                                    text: card.modelData.subtitle
                                                    font.pixelSize: WidgetStyle.caption2
                                                    font.weight: Font.Medium
                                                    color: TKPalette.textSecondary
                                                }
                                            }
                                        }
                                        WText {
                                            visible: card.modelData.hasDetail
                                            width: parent.width
                                            text: card.modelData.detail
                                            wrapMode: Text.Wrap
                                            maximumLineCount: 100
                                            font.pixelSize: WidgetStyle.caption2
                                            font.weight: Font.Medium
                                            color: TKPalette.textSecondary
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
