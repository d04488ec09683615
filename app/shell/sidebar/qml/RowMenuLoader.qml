import QtQuick
import Tarvik.Shell

// A row's context menu, made the first time it opens and kept after: a list makes its rows at
// once, and a menu with all its entries in every row was most of what the sidebar made at start.
Loader {
    id: loader
    property SidebarModel sidebar
    property string targetId
    property var entries: []
    // Stacking among the window's popups.
    property real popupZ: 0
    active: false
    sourceComponent: SceneRowMenu {
        z: loader.popupZ
        sidebar: loader.sidebar
        targetId: loader.targetId
        entries: loader.entries
    }

    // Opens the menu at (x, y) of `parentItem`.
    function popup(parentItem, x, y) {
        loader.active = true
        loader.item.popup(parentItem, x, y)
    }
}
