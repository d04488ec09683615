import QtQuick
import QtQuick.Controls
import Panewright

// The medium and larger sizes: rows of 44 points, or 48 when any item has content; an item with
// more to show opens on a click; every row has a context menu of the item's actions; the quick-add
// row closes the list. Rows are keyed by position, so items with equal ids both draw.
Column {
    id: root
    property panewrightList listData
    property var maxVisibleItems: 5
    property var selectCallback: null     // function(item)
    property var actionCallback: null     // function(item, action)
    property var quickAddCallback: null   // function(text, state)
    property Component symbolDelegate: null
    // The rows' context menu, for a host that decides where a press outside the open menu goes.
    readonly property Menu contextMenu: menu

    readonly property bool hasSelect: typeof selectCallback === "function"
    readonly property bool hasAction: typeof actionCallback === "function"
    readonly property bool hasQuickAdd: typeof quickAddCallback === "function"
    readonly property int visibleCount: ListRules.visibleCount(listData, maxVisibleItems, hasQuickAdd)
    readonly property int rowStyle: ListRules.fullRowStyle(listData)
    readonly property int rowHeight: ListRules.rowHeight(rowStyle)

    spacing: 0

    ListEmptyState {
        width: root.width
        visible: root.visibleCount === 0 && !root.hasQuickAdd
    }

    Repeater {
        visible: false // draws nothing; its delegates are its parent's children
        model: root.visibleCount
        Column {
            id: entry
            required property int index
            readonly property panewrightItem item: root.listData.item(index)
            readonly property bool opens: ListRules.canOpen(item, root.hasSelect)
            width: root.width

            Item {
                objectName: "listEntry"
                width: parent.width
                height: root.rowHeight
                ListItemRow {
                    anchors.fill: parent
                    item: entry.item
                    rowStyle: root.rowStyle
                    showDrillDown: entry.opens
                    showLeadingIcon: true
                    selectCallback: root.selectCallback
                    actionCallback: root.actionCallback
                    symbolDelegate: root.symbolDelegate
                    z: 1
                }
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: entry.opens ? (Qt.LeftButton | Qt.RightButton) : Qt.RightButton
                    cursorShape: entry.opens ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: mouse => {
                        if (mouse.button === Qt.RightButton)
                            menu.openFor(entry.item)
                        else if (entry.opens)
                            root.selectCallback(entry.item)
                    }
                }
            }
            ListSeparator {
                width: parent.width
                inset: ListRules.separatorInset(entry.item)
                visible: entry.index < root.visibleCount - 1
            }
        }
    }

    ListSeparator {
        width: root.width
        visible: root.hasQuickAdd && root.visibleCount > 0
    }
    ListQuickAddRow {
        objectName: "quickAddRow"
        visible: root.hasQuickAdd
        width: root.width
        height: root.rowHeight
        submitCallback: root.quickAddCallback
        symbolDelegate: root.symbolDelegate
    }

    ListContextMenu {
        id: menu
        symbolDelegate: root.symbolDelegate
        selectCallback: root.selectCallback
        actionCallback: root.actionCallback
    }
}
