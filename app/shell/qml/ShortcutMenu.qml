import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Shell

// One menu of the menu bar: the shortcut rows of `menuName` first, then its late entries
// (LateMenuEntry), then any items declared inside.
KitMenu {
    id: menu
    required property string menuName
    // Whether the rows are made (the menu bar makes them after the window's first frame).
    property bool rowsMade: true
    // The menu bar it drops from: a press on the bar goes on to it, which opens, switches and
    // closes its menus; a press anywhere else only closes the menu.
    property Item bar: null
    passThrough: menu.bar

    Instantiator {
        active: menu.rowsMade
        model: Shell.menuRows(menu.menuName)
        delegate: SymbolMenuItem {
            required property var modelData
            text: modelData.title
            keys: modelData.sequence
            onTriggered: Shell.navigation.publishShortcut(modelData.id)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }

    // The positions of the late entries in the menu now, in order (LateMenuEntry): they follow the
    // rows, in the order of their positions.
    property var latePositions: []
    function insertLate(position, object, isMenu) {
        const before = menu.latePositions.filter(p => p < position).length;
        const index = menu.count - menu.latePositions.length + before;
        menu.latePositions = menu.latePositions.concat([position]).sort((a, b) => a - b);
        if (isMenu)
            menu.insertMenu(index, object);
        else
            menu.insertItem(index, object);
    }
    function removeLate(position, object, isMenu) {
        menu.latePositions = menu.latePositions.filter(p => p !== position);
        if (isMenu)
            menu.removeMenu(object);
        else
            menu.removeItem(object);
    }
}
