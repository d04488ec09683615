import QtQuick
import QtQuick.Controls

// An entry that follows a ShortcutMenu's shortcut rows (an item, a separator or a submenu), made
// with the rows once the window's first frame is on screen. Entries take their `position` among
// the menu's late entries, whatever order they are made in.
Instantiator {
    id: entry
    required property var menu
    required property int position
    property bool submenu: false
    active: entry.menu !== null && entry.menu.rowsMade
    onObjectAdded: (index, object) => entry.menu.insertLate(entry.position, object, entry.submenu)
    onObjectRemoved: (index, object) => entry.menu.removeLate(entry.position, object, entry.submenu)
}
