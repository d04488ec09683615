import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Shell

// One menu of the menu bar: the shortcut rows of `menuName` first, then the items declared inside.
Menu {
    id: menu
    required property string menuName
    // Whether the rows are made (the menu bar makes them after the window's first frame).
    property bool rowsMade: true
    implicitWidth: 300

    Instantiator {
        active: menu.rowsMade
        model: Shell.menuRows(menu.menuName)
        delegate: ShortcutMenuItem {
            required property var modelData
            text: modelData.title
            keys: modelData.sequence
            onTriggered: Shell.navigation.publishShortcut(modelData.id)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
