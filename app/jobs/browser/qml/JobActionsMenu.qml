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

    // The rows, made again from each new list of the page's.
    property MenuFromEntries rows: MenuFromEntries {
        menu: root
        entries: root.page ? root.page.menu : []
        fill: (menu, entries) => {
            for (let i = 0; i < entries.length; ++i) {
                const e = entries[i]
                if (e.divider)
                    menu.addItem(ruleRow.createObject(menu.contentItem))
                else if (e.text !== undefined)
                    menu.addItem(usageRow.createObject(menu.contentItem, { text: e.text }))
                else
                    menu.addItem(entryRow.createObject(menu.contentItem, { entry: e }))
            }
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
