import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A Menu built from a cell menu's entries (kind, action, title, icon, value, children): actions,
// info rows (disabled), separators, inline sections under a heading and submenus. Choosing an
// entry calls `choose(action, value)`. The items are made again only when `entries` changes, so an
// open menu stays as it was while its owner keeps the same list.
Menu {
    id: root
    property var entries: []
    property var choose: null // function(action, value)

    // A press outside the menu closes it and goes no further: the tile or card under it is not
    // clicked as well. A press already on its way when the menu opens finds its rows in place.
    property MenuPressGuard pressGuard: MenuPressGuard { menu: root }

    function openFrom(item) {
        root.popup(item, 0, item.height)
    }
    // Opened, the menu shows from its first entry (the list keeps no scroll of an earlier build).
    onOpened: {
        const list = root.contentItem
        if (list && list.originY !== undefined)
            list.contentY = list.originY
    }

    background: MenuPanel {}
    // Kept clear of the window's edges as the kit's menus are, scrolling when taller than the room.
    margins: 8
    contentItem: KitMenuRows { menu: root }

    // Built once it is complete, then again on each new list; a list of the same rows updates them
    // in place.
    property MenuFromEntries rows: MenuFromEntries {
        menu: root
        entries: root.entries
        fill: root.fill
        shape: root.shape
        refresh: (menu, entries) => root.refresh(menu, entries, 0)
    }

    function fill(menu, entries) {
        for (let i = 0; i < entries.length; ++i) {
            const e = entries[i]
            if (e.kind === "separator") {
                menu.addItem(separatorItem.createObject(menu.contentItem))
            } else if (e.kind === "section") {
                if (e.children.length === 0)
                    continue
                menu.addItem(headingItem.createObject(menu.contentItem, { text: e.title }))
                root.fill(menu, e.children)
            } else if (e.kind === "submenu") {
                // Owned by the menu it opens from: a submenu without an owner is the garbage
                // collector's to free, and its row would go on pointing at it.
                const sub = submenu.createObject(menu, { title: e.title, symbol: e.icon })
                root.fill(sub, e.children)
                menu.addMenu(sub)
            } else {
                menu.addItem(entryItem.createObject(menu.contentItem, { entry: e }))
            }
        }
    }
    // The rows a list makes, as a string: a new list of the same rows differs only in what they
    // show (an info row's text, a tick that moved).
    function shape(entries) {
        let s = ""
        for (let i = 0; i < entries.length; ++i) {
            const e = entries[i]
            if (e.kind === "separator")
                s += "-"
            else if (e.kind === "section")
                s += e.children.length === 0 ? "" : "[" + root.shape(e.children) + "]"
            else if (e.kind === "submenu")
                s += "{" + root.shape(e.children) + "}"
            else
                s += "a"
        }
        return s
    }
    // Gives the rows `fill` made from a list of the same shape their new entries, from row `at`;
    // returns the row after the last it gave.
    function refresh(menu, entries, at) {
        for (let i = 0; i < entries.length; ++i) {
            const e = entries[i]
            if (e.kind === "separator") {
                ++at
            } else if (e.kind === "section") {
                if (e.children.length === 0)
                    continue
                menu.itemAt(at++).text = e.title
                at = root.refresh(menu, e.children, at)
            } else if (e.kind === "submenu") {
                const sub = menu.itemAt(at++).subMenu
                sub.title = e.title
                sub.symbol = e.icon
                root.refresh(sub, e.children, 0)
            } else {
                menu.itemAt(at++).entry = e
            }
        }
        return at
    }
    Component {
        id: entryItem
        MenuItem {
            id: item
            property var entry
            text: item.entry.title + (item.entry.detail ? "\n" + item.entry.detail : "")
            enabled: item.entry.kind !== "info"
            objectName: "menu:" + item.entry.action + ":" + item.entry.title
            icon.name: ""
            palette.windowText: item.entry.destructive ? TKPalette.error : TKPalette.textPrimary
            palette.disabled.windowText: TKPalette.textTertiary
            palette.disabled.buttonText: TKPalette.textTertiary
            palette.buttonText: item.entry.destructive ? TKPalette.error : TKPalette.textPrimary
            leftPadding: 34
            // A row with a detail holds both its lines.
            implicitHeight: item.entry.detail ? Math.max(30, implicitContentHeight + topPadding + bottomPadding) : 30
            SymbolIcon {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                name: item.entry.icon
                size: 14
                color: item.entry.destructive ? TKPalette.error : TKPalette.textSecondary
                opacity: item.enabled ? 1 : 0.5
            }
            onTriggered: if (root.choose) root.choose(item.entry.action, item.entry.value)
        }
    }
    Component {
        id: separatorItem
        KitMenuSeparator {}
    }
    Component {
        id: headingItem
        MenuItem {
            enabled: false
            implicitHeight: 24
            font.pixelSize: 11
            font.weight: Font.DemiBold
            palette.disabled.windowText: TKPalette.textTertiary
            palette.disabled.buttonText: TKPalette.textTertiary
        }
    }
    // The entry that opens a submenu: its symbol before the title, like every other entry.
    component SubmenuEntry: MenuItem {
        id: opener
        leftPadding: 34
        implicitHeight: 30
        palette.windowText: TKPalette.textPrimary
        palette.buttonText: TKPalette.textPrimary
        SymbolIcon {
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            name: opener.subMenu ? (opener.subMenu.symbol ?? "") : ""
            size: 14
            color: TKPalette.textSecondary
        }
    }
    // The menu's panel in the kit's surface colour, light and dark.
    component MenuPanel: Rectangle {
        implicitWidth: 220
        implicitHeight: 40
        radius: 8
        color: TKPalette.surface
        border.width: 1
        border.color: TKPalette.border
    }
    delegate: SubmenuEntry {}
    Component {
        id: submenu
        Menu {
            id: nested
            property string symbol
            margins: 8
            contentItem: KitMenuRows { menu: nested }
            background: MenuPanel {}
            delegate: SubmenuEntry {}
        }
    }
}
