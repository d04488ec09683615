import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A menu in the palette's colours, light or dark with the appearance, whose entries are
// SymbolMenuItems and KitMenuSeparators; it keeps the pointer while it is open (MenuPressGuard) and
// holds only the entries it offers (MenuOffers): an entry whose `offered` is false is not in it.
Menu {
    id: menu
    // A press on this item goes on to it while the menu is open (a menu bar, which switches its
    // menus); any other press outside only closes the menu.
    property Item passThrough: null
    property MenuPressGuard pressGuard: MenuPressGuard { menu: menu; passThrough: menu.passThrough }
    property MenuOffers offers: MenuOffers { menu: menu }
    padding: 4
    // As wide as its widest entry (a title with its key, say), at least the panel's width.
    readonly property real widestEntry: {
        let widest = 0
        for (let i = 0; i < menu.count; ++i) {
            const entry = menu.itemAt(i)
            if (entry && entry.visible)
                widest = Math.max(widest, entry.implicitWidth)
        }
        return widest
    }
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, widestEntry + leftPadding + rightPadding)
    // Kept clear of the window's edges, so a menu opened near one does not sit flush against it,
    // and one taller than the room left scrolls inside it.
    margins: 8
    contentItem: KitMenuRows { menu: menu }
    delegate: SymbolMenuItem {}
    background: Rectangle {
        implicitWidth: 200
        radius: 8
        color: TKPalette.surface
        border.color: TKPalette.border
    }
}
