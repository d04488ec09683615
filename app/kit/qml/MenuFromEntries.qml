import QtQuick
import QtQuick.Controls

// The rows of a menu made from a list of entries: once the menu is complete (entries given at
// creation build once), then again for each new list, on a later turn (a new list may come from the
// entry being picked, whose handler still runs). The owner says how: `fill(menu, entries)` adds the
// rows of a list to a menu. An owner that also gives `shape(entries)` (a text that differs only
// between lists of other rows) and `refresh(menu, entries)` has a new list of the rows it built
// update them in place instead: the row under the pointer stays, and a click on it in the meantime
// is not lost to a row made anew.
//
//   property MenuFromEntries rows: MenuFromEntries {
//       menu: root; entries: root.page.menu
//       fill: (menu, entries) => { for (const e of entries) menu.addItem(row.createObject(menu.contentItem, { entry: e })) }
//   }
//
// Rows are owned by the list of the menu they are in: a row without an owner is the garbage
// collector's to free, also while the menu shows it.
QtObject {
    id: rows
    required property Menu menu
    property var entries: []
    property var fill: null
    property var shape: null
    property var refresh: null

    property string builtShape: ""
    property bool completed: false
    onEntriesChanged: if (rows.completed) Qt.callLater(rows.rebuild)
    Component.onCompleted: {
        rows.completed = true
        rows.rebuild()
    }

    function rebuild() {
        const next = rows.entries || []
        const nextShape = rows.shape ? rows.shape(next) : ""
        if (rows.shape && rows.menu.count > 0 && nextShape === rows.builtShape) {
            rows.refresh(rows.menu, next)
            return
        }
        // The rows as they are now: a loop on the count would never end on a row the menu does not
        // give back (it then stays in the count), and froze the window.
        const built = []
        for (let i = 0; i < rows.menu.count; ++i)
            built.push(rows.menu.itemAt(i))
        for (const item of built) {
            if (!item)
                continue
            // A submenu's row belongs to the menu; the submenu itself is the owner's.
            const sub = item.subMenu ?? null
            rows.menu.removeItem(item) // removed and destroyed
            if (sub)
                sub.destroy()
        }
        if (rows.fill)
            rows.fill(rows.menu, next)
        rows.builtShape = nextShape
    }
}
