import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Shell

// The world switcher: the active worlds (the shown one highlighted, arrivals marked), a
// collapsible section of archived worlds, and a footer that creates a world or opens the current
// world's settings. It measures its three bands and takes their sum as its height, within limits.
Popup {
    id: switcher
    required property SidebarModel sidebar
    width: Math.max(320, Math.min(380, 340))
    height: switcher.sidebar.switcherHeight
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    // The switcher takes the keys while it shows, so that Escape reaches it.
    focus: true
    // What falls on the switcher stays there: a right click on a world row opens only its menu,
    // not the menu of the scene row under it too.
    property PointerLayer pointerLayer: PointerLayer {}
    onClosed: switcher.sidebar.showingOrgSwitcher = false

    background: Rectangle {
        radius: 12
        color: TKPalette.background
        border.width: 1
        border.color: TKPalette.border
    }

    contentItem: ColumnLayout {
        spacing: 0
        Text {
            id: header
            Layout.fillWidth: true
            leftPadding: 24
            rightPadding: 24
            topPadding: 24
            bottomPadding: 8
            text: qsTr("Worlds")
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
            onHeightChanged: switcher.sidebar.switcherHeaderHeight = height
            Component.onCompleted: switcher.sidebar.switcherHeaderHeight = height
        }
        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: list.implicitHeight
            // Pulled down past the top, the list of worlds loads again.
            boundsBehavior: Flickable.DragOverBounds
            PullRefresh {
                parent: scroller
                flickable: scroller
                onRefresh: switcher.sidebar.loadWorlds()
            }
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            ColumnLayout {
                id: list
                width: scroller.width
                spacing: 8
                onImplicitHeightChanged: switcher.sidebar.switcherScrollHeight = implicitHeight
                Component.onCompleted: switcher.sidebar.switcherScrollHeight = implicitHeight
                Item { implicitHeight: 0 }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    spacing: 4
                    Repeater {
                        model: switcher.sidebar.worlds
                        delegate: Item {
                            id: worldRow
                            required property string worldId
                            required property string name
                            required property string iconName
                            required property string tint
                            required property bool viewerIsGuest
                            required property bool hasArrival
                            required property bool isSelected
                            Layout.fillWidth: true
                            implicitHeight: pick.implicitHeight
                            activeFocusOnTab: true
                            Accessible.role: Accessible.Button
                            Accessible.name: worldRow.name
                            Keys.onReturnPressed: switcher.sidebar.chooseWorld(worldRow.worldId)
                            Keys.onSpacePressed: switcher.sidebar.chooseWorld(worldRow.worldId)
                            Keys.onMenuPressed: worldRow.openMenu(12, worldRow.height)
                            function openMenu(x, y) {
                                if (worldRowMenu.entries.length > 0)
                                    worldRowMenu.popup(worldRow, x, y)
                            }
                            WorldPickerRow {
                                id: pick
                                anchors.fill: parent
                                name: worldRow.name
                                iconName: worldRow.iconName
                                tint: worldRow.tint
                                viewerIsGuest: worldRow.viewerIsGuest
                                hasArrival: worldRow.hasArrival
                                isSelected: worldRow.isSelected
                            }
                            Rectangle {
                                anchors.fill: parent
                                radius: 12
                                color: "transparent"
                                border.width: worldRow.activeFocus ? 2 : 0
                                border.color: TKPalette.accent
                            }
                            TapHandler { onTapped: switcher.sidebar.chooseWorld(worldRow.worldId) }
                            TapHandler {
                                acceptedButtons: Qt.RightButton
                                onTapped: (point) => worldRow.openMenu(point.position.x, point.position.y)
                            }
                            // Over the switcher, which holds it.
                            RowMenuLoader {
                                id: worldRowMenu
                                popupZ: 1
                                sidebar: switcher.sidebar
                                targetId: worldRow.worldId
                                entries: switcher.sidebar.worldMenu(false, worldRow.viewerIsGuest)
                            }
                        }
                    }
                }
                ColumnLayout {
                    visible: switcher.sidebar.archivedWorlds.count > 0
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    spacing: 4
                    Item {
                        id: archivedHeader
                        Layout.fillWidth: true
                        implicitHeight: archivedLabel.implicitHeight + 8
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("Archived")
                        Keys.onSpacePressed: switcher.sidebar.showingArchivedOrgs = !switcher.sidebar.showingArchivedOrgs
                        Keys.onReturnPressed: switcher.sidebar.showingArchivedOrgs = !switcher.sidebar.showingArchivedOrgs
                        RowLayout {
                            id: archivedLabel
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            anchors.leftMargin: 12
                            anchors.rightMargin: 12
                            spacing: 8
                            SymbolIcon {
                                name: switcher.sidebar.showingArchivedOrgs ? "chevron.down" : "chevron.right"
                                size: 10
                                font.weight: Font.DemiBold
                                color: TKPalette.textTertiary
                            }
                            Text {
                                text: qsTr("Archived")
                                font.pixelSize: 13
                                color: TKPalette.textTertiary
                            }
                            Rectangle {
                                implicitWidth: count.implicitWidth + 16
                                implicitHeight: count.implicitHeight + 4
                                radius: height / 2
                                color: TKPalette.surface
                                Text {
                                    id: count
                                    anchors.centerIn: parent
                                    text: switcher.sidebar.archivedWorlds.count
                                    font.pixelSize: 13
                                    color: TKPalette.textTertiary
                                }
                            }
                            Item { Layout.fillWidth: true }
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 6
                            color: "transparent"
                            border.width: archivedHeader.activeFocus ? 2 : 0
                            border.color: TKPalette.accent
                        }
                        TapHandler {
                            onTapped: switcher.sidebar.showingArchivedOrgs = !switcher.sidebar.showingArchivedOrgs
                        }
                    }
                    ColumnLayout {
                        visible: switcher.sidebar.showingArchivedOrgs
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        spacing: 4
                        Repeater {
                            model: switcher.sidebar.archivedWorlds
                            delegate: Item {
                                id: archivedRow
                                required property string worldId
                                required property string name
                                required property string iconName
                                required property string tint
                                required property bool viewerIsGuest
                                Layout.fillWidth: true
                                implicitHeight: archivedPick.implicitHeight
                                activeFocusOnTab: true
                                Accessible.role: Accessible.ListItem
                                Accessible.name: archivedRow.name
                                Keys.onMenuPressed: worldMenu.popup(archivedRow, 12, archivedRow.height)
                                WorldPickerRow {
                                    id: archivedPick
                                    anchors.fill: parent
                                    archived: true
                                    name: archivedRow.name
                                    iconName: archivedRow.iconName
                                    tint: archivedRow.tint
                                    viewerIsGuest: archivedRow.viewerIsGuest
                                }
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 12
                                    color: "transparent"
                                    border.width: archivedRow.activeFocus ? 2 : 0
                                    border.color: TKPalette.accent
                                }
                                TapHandler {
                                    acceptedButtons: Qt.RightButton
                                    onTapped: (point) => worldMenu.popup(archivedRow, point.position.x, point.position.y)
                                }
                                RowMenuLoader {
                                    id: worldMenu
                                    popupZ: 1
                                    sidebar: switcher.sidebar
                                    targetId: archivedRow.worldId
                                    entries: switcher.sidebar.worldMenu(true)
                                }
                            }
                        }
                    }
                }
                Item { implicitHeight: 4 }
            }
        }
        ColumnLayout {
            id: footer
            Layout.fillWidth: true
            spacing: 0
            onHeightChanged: switcher.sidebar.switcherFooterHeight = height
            Component.onCompleted: switcher.sidebar.switcherFooterHeight = height
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: TKPalette.border }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 12
                Layout.bottomMargin: 12
                spacing: 12
                FooterButton {
                    symbol: "plus"
                    text: qsTr("New World")
                    onActivated: switcher.sidebar.newWorld()
                }
                Item { Layout.fillWidth: true }
                FooterButton {
                    visible: switcher.sidebar.hasWorld && !switcher.sidebar.isGuest
                    symbol: "gearshape"
                    text: qsTr("Settings")
                    help: qsTr("World Settings")
                    onActivated: switcher.sidebar.openWorldSettings()
                }
            }
        }
    }
}
