import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Widgets

// A list row's menu: the item's link, "View Detail", "Add as Cell" (when the host can add it), then
// the item's actions.
KitMenu {
    id: menu
    required property var look
    property var selectCallback: null
    property var actionCallback: null
    property var addItemCallback: null

    readonly property bool addsItem: typeof addItemCallback === "function"

    SymbolMenuItem {
        text: qsTr("Open in Browser")
        symbol: "safari"
        offered: menu.look.url.length > 0
        onTriggered: Pasteboard.open(menu.look.url)
    }
    SymbolMenuItem {
        text: qsTr("Copy Link")
        symbol: "doc.on.doc"
        offered: menu.look.url.length > 0
        onTriggered: Pasteboard.copy(menu.look.url)
    }
    SymbolMenuItem {
        text: qsTr("View Detail")
        symbol: "doc.text"
        offered: menu.look.viewDetail
        onTriggered: menu.selectCallback(menu.look.item)
    }
    SymbolMenuItem {
        text: qsTr("Add as Cell")
        offered: menu.addsItem
        onTriggered: menu.addItemCallback(menu.look.item)
    }
    KitMenuSeparator {
        offered: menu.look.actions.length > 0
    }
    Instantiator {
        model: menu.look.actions
        delegate: SymbolMenuItem {
            required property var modelData
            text: modelData.name
            symbol: modelData.icon || ""
            destructive: modelData.destructive === true
            onTriggered: menu.actionCallback(menu.look.item, modelData)
        }
        onObjectAdded: (index, object) => menu.insertItem(menu.count, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
