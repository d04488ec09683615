import QtQuick
import Panewright

// A list (`listData`) at the size of its cell: nothing at the icon size, ListRowView at the row size,
// ListSmallView at the small size (which takes no selection), ListFullView from medium up. It calls
// no callback itself. Callbacks left null remove what they serve: selectCallback(item),
// actionCallback(item, action), quickAddCallback(text, state) with state.succeed()/fail(message).
// `symbolDelegate` draws the named symbols (properties name, size, weight, color); without one no
// symbol is drawn.
Item {
    id: root
    property panewrightList listData
    property int size: ListRules.Medium
    property var maxVisibleItems: 5
    property var selectCallback: null
    property var actionCallback: null
    property var quickAddCallback: null
    property Component symbolDelegate: null
    readonly property Item view: loader.item

    implicitWidth: 260
    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    Loader {
        id: loader
        width: root.width
        sourceComponent: root.size === ListRules.Icon ? null
                       : root.size === ListRules.Row ? rowView
                       : root.size === ListRules.Small ? smallView : fullView
    }

    Component {
        id: rowView
        ListRowView {
            objectName: "listRowView"
            width: root.width
            listData: root.listData
        }
    }
    Component {
        id: smallView
        ListSmallView {
            objectName: "listSmallView"
            width: root.width
            listData: root.listData
            maxVisibleItems: root.maxVisibleItems
            actionCallback: root.actionCallback
            quickAddCallback: root.quickAddCallback
            symbolDelegate: root.symbolDelegate
        }
    }
    Component {
        id: fullView
        ListFullView {
            objectName: "listFullView"
            width: root.width
            listData: root.listData
            maxVisibleItems: root.maxVisibleItems
            selectCallback: root.selectCallback
            actionCallback: root.actionCallback
            quickAddCallback: root.quickAddCallback
            symbolDelegate: root.symbolDelegate
        }
    }
}
