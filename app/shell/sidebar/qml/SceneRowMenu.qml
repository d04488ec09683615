import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Shell

// The context menu of a sidebar row: the entries the sidebar gives for a scene or world row, each
// with its symbol (a destructive one in the error colour), running its action on the row's id.
Menu {
    id: menu
    property MenuPressGuard pressGuard: MenuPressGuard { menu: menu }
    property SidebarModel sidebar
    property string targetId
    property var entries: []
    topPadding: 4
    bottomPadding: 4

    background: Rectangle {
        implicitWidth: 220
        implicitHeight: 16
        radius: 8
        color: TKPalette.surface
        border.width: 1
        border.color: TKPalette.border
    }

    Instantiator {
        model: menu.entries
        delegate: MenuItem {
            id: item
            required property var modelData
            readonly property color tone: item.modelData.destructive ? TKPalette.error : TKPalette.textPrimary
            text: item.modelData.title
            Accessible.name: item.modelData.title
            leftPadding: 34
            implicitHeight: 30
            palette.windowText: item.tone
            palette.buttonText: item.tone
            SymbolIcon {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                name: item.modelData.symbol ?? ""
                size: 14
                color: item.modelData.destructive ? TKPalette.error : TKPalette.textSecondary
            }
            onTriggered: if (menu.sidebar) menu.sidebar.runMenuAction(item.modelData.id, menu.targetId)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
