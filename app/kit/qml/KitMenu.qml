import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A menu in the palette's colours, light or dark with the appearance, whose entries are
// SymbolMenuItems; it keeps the pointer while it is open (MenuPressGuard).
Menu {
    id: menu
    property MenuPressGuard pressGuard: MenuPressGuard { menu: menu }
    padding: 4
    delegate: SymbolMenuItem {}
    background: Rectangle {
        implicitWidth: 200
        radius: 8
        color: TKPalette.surface
        border.color: TKPalette.border
    }
}
