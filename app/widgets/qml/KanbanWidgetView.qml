import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A kanban board: fixed-width columns with a tinted header (dot, label, count) and their cards. In
// a cell the board is a clipped snapshot (a card whose texts would reach past the cell's bottom edge
// is left out, not cut through); in full content the columns scroll sideways and each column's cards
// scroll on their own.
Item {
    id: root
    property widgetPayload payload
    // From a widget renderer: the payload, followed in C++ (a set `payload` is then ignored).
    property PayloadSource payloadSource: null
    property int size: WidgetSize.Medium
    property bool fullContent: false

    implicitWidth: 600
    implicitHeight: 320
    clip: true

    KanbanViewModel {
        id: vm
        payload: root.payload
        payloadSource: root.payloadSource
        size: root.size
    }

    Flickable {
        anchors.fill: parent
        contentWidth: board.x + board.width + 16 // the board with its margin on both sides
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

            // Columns and cards past a shorter board's end are kept hidden, so a tile handed a
            // board with more of them shows those again instead of making new ones.
            Repeater {
                visible: false // draws nothing; its delegates are its parent's children
                model: WidgetRows {
                    id: columnRows
                    valuesOf: vm
                    valuesProperty: "columns"
                    members: ["label", "color", "countText", "items"]
                    keepsSpares: true
                }
                Column {
                    id: column
                    required property int index
                    required property bool rowShown
                    // Texts are `var`, read as they are stored; the cards are read by their own rows.
                    required property var label
                    required property color color
                    required property var countText
                    visible: rowShown
                    width: vm.columnWidth
                    height: board.height
                    spacing: 8

                    Rectangle {
                        id: header
                        width: parent.width
                        height: headerRow.implicitHeight + 12
                        radius: 8
                        color: Theme.withAlpha(column.color, 0.08 * column.color.a)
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
                                color: column.color
                            }
                            WLine {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 14 - count.width - 6
                                text: column.label
                                font.pixelSize: WidgetStyle.caption
                                font.weight: Font.DemiBold
                            }
                            Rectangle {
                                id: count
                                objectName: "kanbanColumnCount"
                                anchors.verticalCenter: parent.verticalCenter
                                width: countText.implicitWidth + 12
                                height: countText.implicitHeight + 4
                                radius: height / 2
                                color: TKPalette.surface
                                WLine {
                                    id: countText
                                    anchors.centerIn: parent
                                    text: column.countText
                                    font.pixelSize: WidgetStyle.caption2
                                    font.weight: Font.Medium
                                    color: TKPalette.textSecondary
                                }
                            }
                        }
                    }

                    WLine {
                        visible: cardRows.shownCount === 0
                        topPadding: 8
                        bottomPadding: 8
                        text: qsTr("No items")
                        font.pixelSize: WidgetStyle.caption2
                        font.weight: Font.Medium
                        color: TKPalette.textSecondary
                    }

                    Flickable {
                        id: cardScroller
                        visible: cardRows.shownCount > 0
                        width: parent.width
                        height: parent.height - header.height - 8
                        contentHeight: cards.implicitHeight
                        interactive: root.fullContent
                        boundsBehavior: Flickable.StopAtBounds
                        clip: root.fullContent

                        Column {
                            id: cards
                            // Where the cell's bottom edge falls in the cards' column: a card's texts
                            // must end above it for the card to be drawn.
                            readonly property real fitHeight: root.fullContent ? Infinity : root.height - board.y - cardScroller.y
                            width: parent.width
                            spacing: 4
                            Repeater {
                                visible: false // draws nothing; its delegates are its parent's children
                                model: WidgetRows {
                                    id: cardRows
                                    source: columnRows
                                    sourceRow: column.index
                                    sourceMember: "items"
                                    members: ["title", "subtitle", "hasSubtitle", "detail", "hasDetail", "icon"]
                                    keepsSpares: true
                                }
                                // The card's parts are placed by hand (the icon beside the title over
                                // the subtitle, the detail below them, 8 points in), as a column of a
                                // row would place them: a board shows dozens of cards, and every item
                                // of one is walked again by the renderer at each scroll.
                                Rectangle {
                                    id: card
                                    required property bool rowShown
                                    required property var title
                                    required property var subtitle
                                    required property bool hasSubtitle
                                    required property var detail
                                    required property bool hasDetail
                                    required property var icon
                                    visible: rowShown
                                    opacity: y + height - 8 <= cards.fitHeight + 0.5 ? 1 : 0
                                    readonly property bool showsIcon: card.icon.length > 0 && Symbols.known(card.icon)
                                    readonly property real textX: showsIcon ? cardIcon.width + 6 : 0
                                    // By what the card has, not `visible`: that turns false while the
                                    // tile is hidden, and the card would change height at every show.
                                    readonly property real headHeight: Math.max(showsIcon ? cardIcon.height : 0,
                                                                                title.height + (card.hasSubtitle ? 1 + subtitle.height : 0))
                                    width: cards.width
                                    height: headHeight + (card.hasDetail ? 2 + detail.height : 0) + 16
                                    radius: 6
                                    color: TKPalette.secondaryBackground
                                    border.width: 1
                                    border.color: Theme.withAlpha(TKPalette.border, 0.4)
                                    SymbolIcon {
                                        id: cardIcon
                                        visible: card.showsIcon
                                        x: 8
                                        y: 9
                                        name: card.icon
                                        size: WidgetStyle.caption2
                                        color: TKPalette.textSecondary
                                    }
                                    WLine {
                                        id: title
                                        x: 8 + card.textX
                                        y: 8
                                        width: card.width - 16 - card.textX
                                        text: card.title
                                        wrapMode: LineText.Wrap
                                        maximumLineCount: 2
                                        font.pixelSize: WidgetStyle.caption
                                        font.weight: Font.Medium
                                    }
                                    WLine {
                                        id: subtitle
                                        visible: card.hasSubtitle
                                        x: 8 + card.textX
                                        y: title.y + title.height + 1
                                        width: card.width - 16 - card.textX
                                        text: card.subtitle
                                        font.pixelSize: WidgetStyle.caption2
                                        font.weight: Font.Medium
                                        color: TKPalette.textSecondary
                                    }
                                    WLine {
                                        id: detail
                                        visible: card.hasDetail
                                        x: 8
                                        y: 8 + card.headHeight + 2
                                        width: card.width - 16
                                        text: card.detail
                                        wrapMode: LineText.Wrap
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
