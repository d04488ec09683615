import QtQuick
import QtQuick.Controls
import Panewright

// The context menu of a full-size row: "View Detail" when the item opens, then (with a separator
// when the host takes selections) one entry per action, destructive ones in red. An action runs at
// once when chosen.
Menu {
    id: menu
    property var selectCallback: null
    property var actionCallback: null
    property Component symbolDelegate: null
    property panewrightItem item
    // The entries built for the last item, for tests: [{kind, action}].
    property var entries: []

    function openFor(forItem) {
        item = forItem
        while (count > 0)
            takeItem(0).destroy()
        entries = ListRules.contextMenu(forItem, typeof selectCallback === "function",
                                        typeof actionCallback === "function")
        // The rows belong to the item the menu opens over: they go with it while its window still
        // draws, where rows of no owner would outlive the window (and the pictures they drew).
        const holder = menu.parent
        for (const entry of entries) {
            if (entry.kind === "separator")
                addItem(separatorComponent.createObject(holder))
            else if (entry.kind === "detail")
                addItem(entryComponent.createObject(holder, {owner: menu, label: qsTr("View Detail"), symbol: "doc.text"}))
            else
                addItem(entryComponent.createObject(holder, {owner: menu, label: entry.action.name, symbol: entry.action.icon,
                                                           destructive: entry.action.destructive,
                                                           entryAction: entry.action, runsAction: true}))
        }
        if (count > 0)
            popup()
    }

    Component {
        id: separatorComponent
        MenuSeparator {}
    }

    Component {
        id: entryComponent
        MenuItem {
            id: entryItem
            property Menu owner: null
            property string label
            property string symbol
            property bool destructive: false
            property bool runsAction: false
            property var entryAction
            text: label
            onTriggered: {
                if (runsAction)
                    owner.actionCallback(owner.item, entryAction)
                else
                    owner.selectCallback(owner.item)
            }
            contentItem: Row {
                spacing: 6
                ListSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    delegate: entryItem.owner ? entryItem.owner.symbolDelegate : null
                    name: entryItem.symbol
                    size: ListStyle.footnote
                    color: entryItem.destructive ? "#D1242F" : ListPalette.primaryText
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: entryItem.label
                    font.family: ListStyle.family
                    font.pixelSize: ListStyle.footnote
                    color: entryItem.destructive ? "#D1242F" : ListPalette.primaryText
                }
            }
        }
    }
}
