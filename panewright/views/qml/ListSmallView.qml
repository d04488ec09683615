import QtQuick
import Panewright

// The small size: compact rows of 28 points without symbols or chevrons (so no toggle and no menu),
// and the quick-add row when the host takes new items. Rows are keyed by position, so items with
// equal ids both draw.
Column {
    id: root
    property panewrightList listData
    property var maxVisibleItems: 5
    property var actionCallback: null     // function(item, action); reaches no control here
    property var quickAddCallback: null   // function(text, state)
    property Component symbolDelegate: null

    readonly property bool hasQuickAdd: typeof quickAddCallback === "function"
    readonly property int visibleCount: ListRules.visibleCount(listData, maxVisibleItems, hasQuickAdd)

    spacing: 0

    ListEmptyState {
        width: root.width
        visible: root.visibleCount === 0 && !root.hasQuickAdd
    }

    Repeater {
        visible: false // draws nothing; its delegates are its parent's children
        model: root.visibleCount
        Column {
            required property int index
            width: root.width
            ListItemRow {
                width: parent.width
                height: 28
                item: root.listData.item(parent.index)
                rowStyle: ListRules.Compact
                showDrillDown: false
                showLeadingIcon: false
                actionCallback: root.actionCallback
                symbolDelegate: root.symbolDelegate
            }
            ListSeparator {
                width: parent.width
                visible: parent.index < root.visibleCount - 1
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
        height: 28
        submitCallback: root.quickAddCallback
        symbolDelegate: root.symbolDelegate
    }
}
