import QtQuick
import QtQuick.Layouts
import Tarvik.Kit
import Panewright

// One board of list cells for a screen; the cards stand for grid cells.
Rectangle {
    id: board
    property string screen
    property bool dark: false
    color: TKPalette.background

    readonly property string now: new Date(Date.now() - 5 * 60 * 1000).toISOString()
    readonly property string hourAgo: new Date(Date.now() - 3 * 3600 * 1000).toISOString().replace(/\.\d+Z$/, "Z")

    function items(n, extra) {
        const out = []
        for (let i = 1; i <= n; ++i)
            out.push(Object.assign({ title: "Item " + i, externalId: "i" + i }, extra || {}))
        return out
    }
    function list(items) { return ListRules.listFromJson(JSON.stringify({ items: items })) }
    function pending(text, state) { state.succeed() }
    function failing(text, state) { state.fail(qsTr("Could not save")) }

    Binding { target: ListPalette; property: "dark"; value: board.dark }

    Component {
        id: symbol
        SymbolIcon {
            property int weight: Font.Normal
            font.weight: weight
        }
    }

    component Card: Rectangle {
        property alias cellList: widget.listData
        property alias size: widget.size
        property alias maxVisibleItems: widget.maxVisibleItems
        property alias selectCallback: widget.selectCallback
        property alias actionCallback: widget.actionCallback
        property alias quickAddCallback: widget.quickAddCallback
        property alias widget: widget
        property string caption
        implicitWidth: 420
        implicitHeight: widget.implicitHeight + 28
        radius: 10
        color: TKPalette.surface
        border.color: TKPalette.border
        Text {
            x: 12; y: 6
            text: parent.caption
            font.pixelSize: 10
            color: TKPalette.textTertiary
        }
        ListWidget {
            id: widget
            y: 22
            width: parent.width
            symbolDelegate: symbol
        }
    }

    Flow {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        // Row size.
        Repeater {
            model: board.screen === "panewright-row" ? [[], board.items(1, { subtitle: "Tomorrow at nine" }), board.items(3)] : []
            Card {
                required property var modelData
                width: 380
                caption: "row, " + modelData.length + " items"
                cellList: board.list(modelData)
                size: ListRules.Row
            }
        }

        // Small size.
        Repeater {
            model: board.screen === "panewright-small" ? [[10, false], [10, true], [0, false]] : []
            Card {
                required property var modelData
                width: 270
                caption: "small, " + modelData[0] + " items, max 5" + (modelData[1] ? ", quick add" : "")
                cellList: board.list(board.items(modelData[0], { subtitle: "note", icon: "circle",
                    actions: [{ id: "todolist_toggle", name: "Done", icon: "checkmark" }] }))
                size: ListRules.Small
                maxVisibleItems: 5
                quickAddCallback: modelData[1] ? board.pending : null
                actionCallback: (item, action) => {}
            }
        }

        Card {
            visible: board.screen === "panewright-medium"
            width: 440
            caption: "medium: badges, dates, unread, toggles, chevrons"
            size: ListRules.Medium
            maxVisibleItems: 6
            selectCallback: item => {}
            actionCallback: (item, action) => {}
            cellList: board.list([
                { title: "Ship the release", externalId: "a", icon: "circle", unread: true, detail: board.now,
                  badge: { text: "High", color: "#D1242F" }, details: [{ key: "Owner", value: "Ana" }],
                  actions: [{ id: "todolist_toggle", name: "Done", icon: "checkmark" }] },
                { title: "Review notes", externalId: "b", icon: "checkmark.circle.fill", detail: "Friday",
                  badge: { text: "Due", date: board.hourAgo, color: "3FB950" },
                  actions: [{ id: "todolist_toggle", name: "Undo", icon: "circle" }] },
                { title: "Plan the week", externalId: "c", icon: "calendar", unread: true,
                  badge: { text: "Plain" }, details: [] },
                { title: "Call the venue", externalId: "d", icon: "phone", badge: { text: "Soon", color: "#0969DA", icon: "clock" } },
                { title: "No icon here", externalId: "e", detail: board.hourAgo }
            ])
        }

        Card {
            visible: board.screen === "panewright-full-style"
            width: 440
            caption: "medium: one item has content, every row is full"
            size: ListRules.Medium
            maxVisibleItems: 5
            selectCallback: item => {}
            cellList: board.list([
                { title: "With content", externalId: "a", icon: "doc.text", subtitle: "Opens on a click", content: "Body" },
                { title: "Empty subtitle", externalId: "b", icon: "circle", subtitle: "" },
                { title: "Badge only", externalId: "c", badge: { text: "New", color: "#8250DF" } },
                { title: "Nothing more", externalId: "d" }
            ])
        }

        Card {
            visible: board.screen === "panewright-large-long-titles"
            width: 440
            caption: "large: long titles"
            size: ListRules.Large
            maxVisibleItems: 6
            selectCallback: item => {}
            cellList: board.list([
                { title: "A very long title that goes on well past the width of the cell it is drawn in", icon: "circle",
                  subtitle: "And a subtitle that is just as long and has to be cut at the end of the line too",
                  content: "x", badge: { text: "Important", color: "#D1242F" } },
                { title: "Another long title with a detail that should keep its place at the end", detail: board.hourAgo,
                  subtitle: "short" },
                { title: "Short" }
            ])
            quickAddCallback: board.pending
        }

        Card {
            id: failed
            visible: board.screen === "panewright-quick-add-failed"
            width: 440
            caption: "medium: the save failed, the text stays"
            size: ListRules.Medium
            maxVisibleItems: 3
            cellList: board.list(board.items(2))
            quickAddCallback: board.failing
        }

        Card {
            id: menuCard
            visible: board.screen === "panewright-context-menu"
            width: 440
            caption: "medium: context menu"
            size: ListRules.Medium
            maxVisibleItems: 4
            selectCallback: item => {}
            actionCallback: (item, action) => {}
            cellList: board.list([
                { title: "Open the menu here", externalId: "m", icon: "doc", content: "x",
                  actions: [{ id: "archive", name: "Archive", icon: "archivebox" },
                            { id: "delete", name: "Delete", icon: "trash", destructive: true }] },
                { title: "Second", externalId: "n" }
            ])
        }
    }

    Timer {
        interval: 50
        running: true
        onTriggered: {
            if (board.screen === "panewright-quick-add-failed") {
                const row = board.findNamed(failed.widget, "quickAddRow")
                row.state.text = "Pick up the parcel"
                row.state.submit()
            } else if (board.screen === "panewright-context-menu") {
                const menu = board.findMenu(menuCard.widget.view)
                if (menu)
                    menu.openFor(menuCard.widget.view.listData.item(0))
            }
        }
    }

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function findMenu(view) {
        if (!view)
            return null
        for (let i = 0; i < view.data.length; ++i)
            if (view.data[i].openFor !== undefined)
                return view.data[i]
        return null
    }
}
