import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Widgets

// A list row's menu: the item's link, "View Detail", "Add as Cell" (when the host can add it), then
// the item's actions.
Menu {
    id: menu
    property MenuPressGuard pressGuard: MenuPressGuard { menu: menu }
    required property var look
    property var selectCallback: null
    property var actionCallback: null
    property var addItemCallback: null

    readonly property bool addsItem: typeof addItemCallback === "function"

    MenuItem {
        text: qsTr("Open in Browser")
        visible: menu.look.url.length > 0
        height: visible ? implicitHeight : 0
        onTriggered: Pasteboard.open(menu.look.url)
    }
    MenuItem {
        text: qsTr("Copy Link")
        visible: menu.look.url.length > 0
        height: visible ? implicitHeight : 0
        onTriggered: Pasteboard.copy(menu.look.url)
    }
    MenuItem {
        text: qsTr("View Detail")
        visible: menu.look.viewDetail
        height: visible ? implicitHeight : 0
        onTriggered: menu.selectCallback(menu.look.item)
    }
    MenuItem {
        text: qsTr("Add as Cell")
        visible: menu.addsItem
        height: visible ? implicitHeight : 0
        onTriggered: menu.addItemCallback(menu.look.item)
    }
    MenuSeparator {
        visible: menu.look.actions.length > 0
        height: visible ? implicitHeight : 0
    }
    Instantiator {
        model: menu.look.actions
        delegate: MenuItem {
            required property var modelData
            text: modelData.name
            onTriggered: menu.actionCallback(menu.look.item, modelData)
        }
        onObjectAdded: (index, object) => menu.insertItem(menu.count, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
