import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A record cell: badge, highlight cards, pairs, the titled item list and the footer, fitted into
// the cell's row budget (everything in full content, with the hero picture).
Item {
    id: root
    property widgetPayload payload
    // From a widget renderer: the payload, followed in C++ (a set `payload` is then ignored).
    property PayloadSource payloadSource: null
    property int size: WidgetSize.Medium
    property int maxVisibleItems: 5
    property bool fullContent: false

    implicitWidth: 300
    implicitHeight: content.implicitHeight + footerColumn.implicitHeight + 32
    clip: true

    // Whether a part of the content that ends at `bottom` fits above the footer: one that does not
    // is not drawn, rather than cut through by the content's edge.
    function fits(bottom) {
        return bottom <= content.height + 0.5
    }

    RecordViewModel {
        id: vm
        payload: root.payload
        payloadSource: root.payloadSource
        size: root.size
        maxVisibleItems: root.maxVisibleItems
        fullContent: root.fullContent
    }

    Column {
        id: content
        x: 16
        y: 16
        width: root.width - 32
        // The parts' sizes follow what they show, never `visible`: that turns false while the tile is
        // hidden off screen, and every part would be laid out again at each hide and show.
        height: Math.max(0, root.height - 32 - (footerColumn.shown ? footerColumn.height : 0))
        spacing: vm.small ? 8 : 12
        clip: true

        Item {
            readonly property bool shown: vm.heroUrl.length > 0
            visible: shown
            opacity: root.fits(y + height) ? 1 : 0
            width: parent.width
            height: shown ? 88 : 0
            AvatarCircle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 80
                height: 80
                url: vm.heroUrl
            }
        }

        Loader {
            active: vm.hasBadge
            visible: active
            opacity: root.fits(y + height) ? 1 : 0
            sourceComponent: RecordBadgePill { icon: vm.badgeIcon; text: vm.badgeText; tint: vm.badgeColor; maxWidth: content.width }
        }

        Flickable {
            visible: vm.highlightCount > 0
            opacity: root.fits(y + height) ? 1 : 0
            width: parent.width
            height: highlightRow.implicitHeight
            contentWidth: highlightRow.implicitWidth
            interactive: vm.fullContent
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Row {
                id: highlightRow
                spacing: 8
                Repeater {
                    visible: false // draws nothing; its delegates are its parent's children
                    model: WidgetRows {
                        valuesOf: vm
                        valuesProperty: "highlights"
                        members: ["icon", "iconColor", "label", "value", "hasColor", "valueColor", "showsTrend",
                                  "trendIcon", "trendColor", "trendValue"]
                        keepsSpares: true
                    }
                    Rectangle {
                        id: card
                        required property bool rowShown
                        // Texts are `var`, read as they are stored.
                        required property var icon
                        required property color iconColor
                        required property var label
                        required property var value
                        required property bool hasColor
                        required property color valueColor
                        required property bool showsTrend
                        required property var trendIcon
                        required property color trendColor
                        required property var trendValue
                        visible: rowShown
                        width: Math.max(110, cardColumn.implicitWidth + 16)
                        height: cardColumn.implicitHeight + 16
                        radius: 8
                        color: TKPalette.surface
                        Column {
                            id: cardColumn
                            x: 8
                            y: 8
                            spacing: 2
                            Row {
                                spacing: 4
                                SymbolIcon {
                                    visible: card.icon.length > 0 && Symbols.known(card.icon)
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: card.icon
                                    size: WidgetStyle.caption2
                                    color: card.iconColor
                                }
                                WLine {
                                    text: card.label
                                    width: Math.min(implicitWidth, 180)
                                    font.pixelSize: WidgetStyle.caption2
                                    font.weight: Font.Medium
                                    color: TKPalette.textSecondary
                                }
                            }
                            WText {
                                width: Math.min(implicitWidth, 200)
                                text: card.value
                                font.pixelSize: vm.small ? WidgetStyle.headline : WidgetStyle.title3
                                font.bold: true
                                color: card.hasColor ? card.valueColor
                                                               : (Theme.dark ? "#FFFFFF" : TKPalette.textPrimary)
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: Math.round(font.pixelSize * 0.6)
                            }
                            Row {
                                visible: card.showsTrend
                                spacing: 2
                                SymbolIcon {
                                    visible: card.trendIcon.length > 0
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: card.trendIcon
                                    size: WidgetStyle.caption2
                                    font.weight: Font.DemiBold
                                    color: card.trendColor
                                }
                                WLine {
                                    text: card.trendValue
                                    font.pixelSize: WidgetStyle.caption2
                                    font.weight: Font.Medium
                                    color: card.trendColor
                                }
                            }
                        }
                    }
                }
            }
        }

        KeyValueGrid {
            visible: vm.pairCount > 0
            width: parent.width
            pairsOf: vm
            hidden: vm.pairsHidden
            fitHeight: content.height - y
        }

        Column {
            id: itemsColumn
            visible: vm.itemCount > 0
            width: parent.width
            spacing: 4

            Item {
                readonly property bool shown: vm.hasItemsTitle || vm.hasShowingText
                visible: shown
                opacity: root.fits(itemsColumn.y + y + height) ? 1 : 0
                width: parent.width
                height: shown ? Math.max(titleText.implicitHeight, showing.implicitHeight) + (vm.hasItemsTitle ? 4 : 0) : 0
                WLine {
                    id: titleText
                    y: vm.hasItemsTitle ? 4 : 0
                    width: parent.width - showing.implicitWidth - 8
                    text: vm.itemsTitle
                    font.pixelSize: WidgetStyle.caption
                    font.weight: Font.DemiBold
                    color: TKPalette.textSecondary
                }
                WLine {
                    id: showing
                    anchors.right: vm.hasItemsTitle ? parent.right : undefined
                    anchors.verticalCenter: titleText.verticalCenter
                    text: vm.showingText
                    font.pixelSize: WidgetStyle.caption2
                    font.weight: Font.Medium
                    color: TKPalette.textSecondary
                }
            }

            Repeater {
                visible: false // draws nothing; its delegates are its parent's children
                model: WidgetRows {
                    valuesOf: vm
                    valuesProperty: "items"
                    members: ["avatarUrl", "icon", "title", "hasSubtitle", "subtitle", "badge", "detail", "divider"]
                    keepsSpares: true
                }
                Column {
                    id: entry
                    required property bool rowShown
                    // Texts are `var`, read as they are stored.
                    required property var avatarUrl
                    required property var icon
                    required property var title
                    required property bool hasSubtitle
                    required property var subtitle
                    required property var badge
                    required property var detail
                    required property bool divider
                    visible: rowShown
                    opacity: root.fits(itemsColumn.y + y + height) ? 1 : 0
                    width: parent.width
                    Row {
                        width: parent.width
                        topPadding: 6
                        bottomPadding: 6
                        spacing: 8
                        Item {
                            id: lead
                            readonly property bool picture: entry.avatarUrl.length > 0
                            readonly property bool symbol: !picture && entry.icon.length > 0
                            readonly property bool shown: picture || symbol
                            visible: shown
                            width: picture ? 28 : (symbol ? 16 : 0)
                            height: picture ? 28 : 16
                            AvatarCircle {
                                visible: lead.picture
                                anchors.fill: parent
                                url: lead.picture ? entry.avatarUrl : ""
                            }
                            SymbolIcon {
                                visible: lead.symbol
                                y: 2
                                name: entry.icon
                                size: WidgetStyle.footnote
                                color: TKPalette.textSecondary
                            }
                        }
                        Column {
                            width: parent.width - (lead.shown ? lead.width + 8 : 0) - trail.width - 8
                            spacing: 1
                            WLine {
                                width: parent.width
                                text: entry.title
                                wrapMode: LineText.Wrap
                                maximumLineCount: 2
                                font.pixelSize: WidgetStyle.subheadline
                                font.weight: Font.Medium
                            }
                            WLine {
                                visible: entry.hasSubtitle
                                width: parent.width
                                text: entry.subtitle
                                color: TKPalette.textSecondary
                            }
                        }
                        Item {
                            id: trail
                            width: pillLoader.active ? pillLoader.width : (detail.shown ? Math.min(detail.implicitWidth, 100) : 0)
                            height: Math.max(pillLoader.height, detail.height)
                            Loader {
                                id: pillLoader
                                active: entry.badge !== undefined && entry.badge !== null
                                sourceComponent: RecordBadgePill { badge: entry.badge }
                            }
                            WLine {
                                id: detail
                                readonly property bool shown: !pillLoader.active && entry.detail.length > 0
                                visible: shown
                                width: parent.width
                                text: entry.detail
                                font.pixelSize: WidgetStyle.caption
                                color: TKPalette.textSecondary
                            }
                        }
                    }
                    Rectangle {
                        visible: entry.divider
                        width: parent.width
                        height: 1
                        color: Theme.withAlpha(TKPalette.border, 0.3)
                    }
                }
            }
        }
    }

    Column {
        id: footerColumn
        readonly property bool shown: vm.footerCount > 0
        visible: shown
        x: 16
        y: root.height - 16 - height
        width: root.width - 32
        topPadding: 4
        spacing: 4
        Hairline {
            width: parent.width
            color: TKPalette.border
        }
        Repeater {
            visible: false // draws nothing; its delegates are its parent's children
            model: WidgetRows { valuesOf: vm; valuesProperty: "footer"; members: ["label", "value", "emphasized"]; keepsSpares: true }
            Item {
                id: foot
                required property bool rowShown
                // Texts are `var`, read as they are stored.
                required property var label
                required property var value
                required property bool emphasized
                visible: rowShown
                width: footerColumn.width
                height: Math.max(footLabel.implicitHeight, footValue.implicitHeight) + 4
                WLine {
                    id: footLabel
                    y: 2
                    width: parent.width - footValue.width - 8
                    text: foot.label
                    font.pixelSize: WidgetStyle.subheadline
                    font.weight: foot.emphasized ? Font.DemiBold : Font.Normal
                    color: TKPalette.textSecondary
                }
                WLine {
                    id: footValue
                    y: 2
                    anchors.right: parent.right
                    width: Math.min(implicitWidth, parent.width * 0.6)
                    text: foot.value
                    font.pixelSize: foot.emphasized ? WidgetStyle.body : WidgetStyle.subheadline
                    font.weight: foot.emphasized ? Font.Bold : Font.Medium
                }
            }
        }
    }
}
