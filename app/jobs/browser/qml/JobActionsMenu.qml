import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Jobs

// The job's actions menu: usage lines, then sections of entries separated by rules, as the page
// lists them. A kit menu, so it walks by keyboard like every other: the arrows pass over the rules
// and the usage lines, Return picks, Escape closes. Sharing opens a second menu with the link's
// two ways out.
KitMenu {
    id: root
    required property JobPageModel page
    width: 260

    // Opens under `anchorItem`'s trailing edge, inside the page.
    function openFrom(anchorItem) {
        const host = root.parent
        const p = anchorItem.mapToItem(host, anchorItem.width, anchorItem.height)
        root.x = Math.max(8, Math.min(host.width - root.width - 8, p.x - root.width))
        root.y = p.y + 4
        root.open()
    }

    // The rows are made again from each new list, on a later turn: the list may change from the
    // entry being picked, whose handler still runs.
    Connections {
        target: root.page
        function onMenuChanged() { Qt.callLater(root.rebuild) }
    }
    Component.onCompleted: root.rebuild()

    function rebuild() {
        const rows = []
        for (let i = 0; i < root.count; ++i)
            rows.push(root.itemAt(i))
        for (const row of rows)
            if (row)
                root.removeItem(row) // removed and destroyed
        const entries = root.page ? root.page.menu : []
        for (let i = 0; i < entries.length; ++i) {
            const e = entries[i]
            // Owned by the rows' list: a row without an owner is the garbage collector's to free.
            if (e.divider)
                root.addItem(ruleRow.createObject(root.contentItem))
            else if (e.text !== undefined)
                root.addItem(usageRow.createObject(root.contentItem, { text: e.text }))
            else
                root.addItem(entryRow.createObject(root.contentItem, { entry: e }))
        }
    }

    Component {
        id: entryRow
        SymbolMenuItem {
            id: row
            property var entry
            text: row.entry.title
            symbol: row.entry.symbol ?? ""
            destructive: row.entry.destructive === true
            onTriggered: root.page.menuAction(row.entry.action, row.entry.arg)
        }
    }
    Component {
        id: ruleRow
        KitMenuSeparator {}
    }
    // A usage line: read, never picked, so the keyboard passes over it.
    Component {
        id: usageRow
        MenuItem {
            id: usage
            enabled: false
            topPadding: 3
            bottomPadding: 3
            leftPadding: 8
            contentItem: Text {
                text: usage.text
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: TKPalette.textTertiary
                elide: Text.ElideRight
            }
            background: null
        }
    }
}
