import QtQuick
import Tarvik.Kit
import Tarvik.Shell

// The sidebar header's world button: the current world's symbol and name (with the guest tag)
// and a chevron; it opens and closes the world switcher.
Item {
    id: button
    objectName: "worldSwitcherButton"
    required property SidebarModel sidebar
    implicitWidth: row.naturalWidth
    implicitHeight: Math.max(28, row.implicitHeight)
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Switch World") + ": " + button.sidebar.worldName
    activeFocusOnTab: true
    Keys.onSpacePressed: button.sidebar.toggleOrgSwitcher()
    Keys.onReturnPressed: button.sidebar.toggleOrgSwitcher()

    // Laid out by hand: the name takes what the symbol, tag and chevron leave, and is cut last.
    readonly property real fixedWidth: symbol.implicitWidth + chevron.implicitWidth + 16
                                       + (guest.visible ? guest.implicitWidth + 8 : 0)
    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        readonly property real naturalWidth: button.fixedWidth + name.implicitWidth
        SymbolIcon {
            id: symbol
            anchors.verticalCenter: parent.verticalCenter
            name: button.sidebar.worldSymbol
            size: 14
            font.weight: Font.Medium
            color: Theme.contrastingTint(button.sidebar.worldTint,
                                         Theme.dynamicColor(Theme.activeTheme.accent, Theme.dark), Theme.dark)
        }
        Text {
            id: name
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, button.width - button.fixedWidth))
            text: button.sidebar.worldName
            textFormat: Text.PlainText
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        GuestTag {
            id: guest
            anchors.verticalCenter: parent.verticalCenter
            visible: button.sidebar.isGuest
        }
        SymbolIcon {
            id: chevron
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.down"
            size: 10
            font.weight: Font.DemiBold
            color: TKPalette.textTertiary
        }
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: 6
        color: "transparent"
        border.width: button.activeFocus ? 2 : 0
        border.color: TKPalette.accent
    }
    TapHandler { onTapped: button.sidebar.toggleOrgSwitcher() }
    HoverHandler { id: hover }
    ToolTipArea { shown: hover.hovered; text: qsTr("Switch World") }
}
