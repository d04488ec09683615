import QtQuick
import QtQuick.Controls
import Tarvik.Cells
import Tarvik.Scene

// The menu of one tile, shared by every tile of a section: open it for a cell and it shows that
// cell's widget menu, which the section keeps while its key holds (an open menu is not rebuilt by
// a refresh that changes nothing it shows). Each opening draws a menu of its own from the kept
// entries. Links, the share link and the translation run here; every other entry goes to the
// section.
Item {
    id: root
    required property AssetGridSectionModel section
    property StableMenu menu: null
    property WidgetMenuView shown: null
    readonly property string assetId: root.menu ? root.menu.assetId : ""

    // The cell's menu as the section keeps it, ready to pop up; false when there is none.
    function prepare(id) {
        root.menu = root.section.cellMenu(id)
        if (root.shown)
            root.shown.destroy()
        root.shown = root.menu ? menuComponent.createObject(root, { entries: root.menu.entries }) : null
        return root.shown !== null
    }
    function openFor(id) {
        if (root.prepare(id))
            root.shown.popup()
    }
    // At a point of the grid.
    function openAt(id, x, y) {
        if (root.prepare(id))
            root.shown.popup(x, y)
    }
    // A rebuild while the menu shows (its key changed).
    Connections {
        target: root.menu
        function onEntriesChanged() {
            if (root.shown)
                root.shown.entries = root.menu.entries
        }
    }

    Component {
        id: menuComponent
        WidgetMenuView {
            objectName: "gridTileMenu"
            choose: function (action, value) {
                if (!root.section.chooseMenuEntry(root.assetId, action, value))
                    CellSheets.runMenuEntry(root.menu, action, value)
            }
        }
    }
}
