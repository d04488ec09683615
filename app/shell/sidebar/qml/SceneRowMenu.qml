import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Shell

// The context menu of a sidebar row: the entries the sidebar gives for a scene or world row, each
// with its symbol (a destructive one in the error colour), running its action on the row's id.
KitMenu {
    id: menu
    property SidebarModel sidebar
    property string targetId
    property var entries: []

    Instantiator {
        model: menu.entries
        delegate: SymbolMenuItem {
            id: item
            required property var modelData
            text: item.modelData.title
            symbol: item.modelData.symbol ?? ""
            destructive: item.modelData.destructive === true
            onTriggered: if (menu.sidebar) menu.sidebar.runMenuAction(item.modelData.id, menu.targetId)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
