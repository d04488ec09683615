import QtQuick
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Shell

// The sidebar header's world button: the current world's symbol and name (with the guest tag)
// and a chevron; it opens and closes the world switcher.
Item {
    id: button
    required property SidebarModel sidebar
    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(28, row.implicitHeight)
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Switch World") + ": " + button.sidebar.worldName
    activeFocusOnTab: true
    Keys.onSpacePressed: button.sidebar.toggleOrgSwitcher()
    Keys.onReturnPressed: button.sidebar.toggleOrgSwitcher()

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        SymbolIcon {
            name: button.sidebar.worldSymbol
            size: 14
            font.weight: Font.Medium
            color: Theme.contrastingTint(button.sidebar.worldTint,
                                         Theme.dynamicColor(Theme.activeTheme.accent, Theme.dark), Theme.dark)
        }
        Text {
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            text: button.sidebar.worldName
            textFormat: Text.PlainText
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        GuestTag { visible: button.sidebar.isGuest }
        SymbolIcon {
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
