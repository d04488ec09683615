import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A menu entry with its symbol before the text, in the palette's colours (so in the dark appearance
// where the window is dark); a destructive one draws in the error tone. No symbol: the text alone,
// in line with the others. A checkable entry shows a check while checked: in the symbol's place when
// it has none, else at its trailing edge.
// Optional: a second, smaller line under the text (`detail`, the row grows to hold both lines), the
// key binding at the trailing edge (`keys`), and `heading` for a group's title that is not picked.
// An entry the menu does not offer now has `offered: false`: its KitMenu leaves it out (MenuOffers),
// never `visible: false`, which leaves it in the keyboard's reach.
MenuItem {
    id: item
    property bool offered: true
    property string symbol
    property bool destructive: false
    property string detail
    property string keys
    property bool heading: false
    readonly property color tone: item.heading ? TKPalette.textSecondary
                                  : !item.enabled ? TKPalette.textTertiary
                                  : item.destructive ? TKPalette.error : TKPalette.textPrimary
    readonly property bool checkInPlace: item.checkable && item.symbol.length === 0
    readonly property string shownSymbol: item.checkInPlace ? (item.checked ? "checkmark" : "") : item.symbol

    enabled: !item.heading
    indicator: null
    // The submenu's chevron at the trailing edge, in the entry's tone.
    arrow: SymbolIcon {
        visible: item.subMenu !== null
        x: item.mirrored ? item.leftPadding : item.width - width - item.rightPadding
        y: item.topPadding + (item.availableHeight - height) / 2
        width: 12
        height: 12
        name: "chevron.right"
        size: 11
        color: item.tone
    }
    Accessible.name: text

    contentItem: Item {
        implicitHeight: Math.max(symbolIcon.implicitHeight, lines.implicitHeight)
        implicitWidth: (item.heading ? 4 : 4 + 14 + 8) + Math.max(title.implicitWidth, detailText.visible ? detailText.implicitWidth : 0)
                       + (trailing.width > 0 ? trailing.width + 20 : 0)
        SymbolIcon {
            id: symbolIcon
            visible: !item.heading
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            name: item.shownSymbol
            size: 14
            color: item.tone
        }
        Column {
            id: lines
            anchors.left: item.heading ? parent.left : symbolIcon.right
            anchors.leftMargin: item.heading ? 4 : 8
            anchors.right: trailing.width > 0 ? trailing.left : parent.right
            anchors.rightMargin: trailing.width > 0 ? 16 : 0
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Text {
                id: title
                width: Math.min(implicitWidth, lines.width)
                text: item.text
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: item.heading ? 11 : 13
                font.weight: item.heading ? Font.DemiBold : Font.Normal
                color: item.tone
            }
            Text {
                id: detailText
                visible: item.detail.length > 0
                width: Math.min(implicitWidth, lines.width)
                text: item.detail
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 11
                color: item.enabled ? TKPalette.textSecondary : TKPalette.textTertiary
            }
        }
        Row {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Text {
                id: keyText
                visible: item.keys.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: item.keys
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: TKPalette.textTertiary
            }
            SymbolIcon {
                objectName: "menuItemCheck"
                visible: item.checkable && !item.checkInPlace && item.checked
                anchors.verticalCenter: parent.verticalCenter
                width: visible ? 14 : 0
                name: "checkmark"
                size: 13
                color: item.tone
            }
        }
    }
    background: Rectangle {
        implicitWidth: 200
        implicitHeight: item.detail.length > 0 ? 40 : (item.heading ? 24 : 28)
        radius: 6
        color: item.highlighted && !item.heading ? Theme.withAlpha(TKPalette.textPrimary, 0.08) : "transparent"
    }
}
