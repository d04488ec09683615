import QtQuick
import QtQuick.Controls
import Panewright

// One item as one row, compact, single or full: the leading symbol (a to-do toggle when the item
// has one and the host runs actions), the title line with unread dot, detail and badge, the full
// style's second line, and the chevron. Only the toggle reacts to input here.
Item {
    id: root
    property panewrightItem item
    property int rowStyle: ListRules.Single
    property bool showDrillDown: false
    property bool showLeadingIcon: false
    property var selectCallback: null  // function(item); carried for the container
    property var actionCallback: null  // function(item, action)
    property Component symbolDelegate: null

    readonly property color accent: ListAccent.color
    readonly property bool compact: rowStyle === ListRules.Compact
    readonly property bool full: rowStyle === ListRules.Full
    readonly property bool hasAction: typeof actionCallback === "function"
    readonly property bool toggles: ListRules.showsToggle(item, showLeadingIcon, hasAction)
    readonly property string compactSubtitle: ListRules.compactSubtitle(item, rowStyle)
    readonly property string detail: ListRules.detailText(item)
    readonly property bool secondLine: ListRules.hasSecondLine(item, rowStyle)
    readonly property color leadingTint: item.hasBadge && item.badge.hasColor
                                         ? ListPalette.colorFromHex(item.badge.color) : ListPalette.tertiaryText

    objectName: item.hasExternalId ? "list-item-" + item.externalId : ""
    Accessible.name: item.title
    implicitWidth: 240
    implicitHeight: content.implicitHeight

    Row {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: root.showDrillDown ? 8 : 12
        spacing: 8

        // The leading symbol: a 32-point button for the toggle, else a 20-wide plain symbol.
        Item {
            id: leading
            visible: root.showLeadingIcon && root.item.hasIcon
            width: root.toggles ? 32 : 20
            height: root.toggles ? 32 : symbol.implicitHeight
            anchors.verticalCenter: parent.verticalCenter
            ListSymbol {
                id: symbol
                anchors.centerIn: parent
                delegate: root.symbolDelegate
                name: root.item.icon
                size: ListStyle.footnote
                weight: Font.Medium
                color: root.leadingTint
            }
            MouseArea {
                objectName: "todoToggle"
                anchors.fill: parent
                enabled: root.toggles
                visible: root.toggles
                onClicked: {
                    const action = ListRules.todoToggleAction(root.item)
                    if (action !== undefined)
                        root.actionCallback(root.item, action)
                }
            }
        }

        Column {
            id: column
            width: content.width - (leading.visible ? leading.width + content.spacing : 0)
                   - (chevron.visible ? chevron.width + content.spacing : 0)
            anchors.verticalCenter: parent.verticalCenter
            spacing: root.full ? 3 : 0

            Row {
                id: titleLine
                width: parent.width
                spacing: 6
                Rectangle {
                    objectName: "unreadDot"
                    visible: !root.compact && root.item.unread
                    width: 6
                    height: 6
                    radius: 3
                    color: root.accent
                    anchors.verticalCenter: parent.verticalCenter
                }
                ListText {
                    id: title
                    objectName: "rowTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, titleLine.width - (titleLine.children[0].visible ? 12 : 0)
                                    - (detailText.visible ? detailText.implicitWidth + 6 : 0)
                                    - (lineBadge.visible ? lineBadge.implicitWidth + 6 : 0))
                    textFormat: root.compactSubtitle.length > 0 ? Text.StyledText : Text.PlainText
                    text: root.compactSubtitle.length > 0
                          ? root.escaped(root.item.title) + "<font color=\"" + ListPalette.secondaryText + "\"> \u2014 "
                            + root.escaped(root.compactSubtitle) + "</font>"
                          : root.item.title
                    font.pixelSize: root.compact ? ListStyle.caption : root.full ? ListStyle.footnote : ListStyle.subheadline
                    font.weight: root.item.unread ? Font.DemiBold : root.rowStyle === ListRules.Single ? Font.Medium
                                                                                                       : Font.Normal
                    color: ListPalette.primaryText
                }
                ListText {
                    id: detailText
                    objectName: "rowDetail"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.detail.length > 0
                    text: root.detail
                    font.pixelSize: root.rowStyle === ListRules.Single ? ListStyle.footnote : ListStyle.caption2
                    font.weight: Font.Medium
                    color: ListPalette.tertiaryText
                }
                ListBadgeView {
                    id: lineBadge
                    objectName: "rowBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.rowStyle === ListRules.Single && root.item.hasBadge
                    badge: root.item.badge
                    size: ListRules.Medium
                    symbolDelegate: root.symbolDelegate
                }
            }

            Row {
                id: second
                objectName: "secondLine"
                visible: root.secondLine
                width: parent.width
                spacing: 8
                // Holds its place without a subtitle, so the badge stays at the trailing edge.
                ListText {
                    objectName: "rowSubtitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, second.width - (secondBadge.visible ? secondBadge.implicitWidth + 8 : 0))
                    text: root.item.subtitle
                    font.pixelSize: ListStyle.caption
                    color: ListPalette.secondaryText
                }
                ListBadgeView {
                    id: secondBadge
                    objectName: "rowBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.item.hasBadge
                    badge: root.item.badge
                    size: ListRules.Medium
                    symbolDelegate: root.symbolDelegate
                }
            }
        }

        Item {
            id: chevron
            objectName: "chevron"
            visible: root.showDrillDown
            width: 32
            height: 32
            anchors.verticalCenter: parent.verticalCenter
            opacity: 0.5
            ListSymbol {
                anchors.centerIn: parent
                delegate: root.symbolDelegate
                name: "chevron.right"
                size: ListStyle.footnote
                weight: Font.DemiBold
                color: ListPalette.tertiaryText
            }
        }
    }

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }
}
