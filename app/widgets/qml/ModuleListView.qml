import QtQuick
import Tarvik.Kit
import Tarvik.Widgets
import Panewright as Panewright

// A list cell drawn by the Panewright list module. The module hands its own item and action to the
// callbacks; they reach the host as the application's item and action of the same ids, and an id
// the payload no longer has does nothing. The module's colours follow the kit's theme and its
// symbols are the kit's.
Item {
    id: root
    property widgetPayload payload
    property int size: WidgetSize.Medium
    property int maxVisibleItems: 5
    property var selectCallback: null         // function(widgetItem)
    property var actionCallback: null         // function(widgetItem, widgetItemAction)
    property var quickAddCallback: null       // function(text, state)
    readonly property Item view: list.view
    // A press outside a row's open menu only closes it, as the application's other menus do: the
    // tile or row under it is not clicked as well.
    property MenuPressGuard pressGuard: MenuPressGuard {
        menu: root.view && root.view.contextMenu ? root.view.contextMenu : null
    }

    implicitWidth: list.implicitWidth
    implicitHeight: list.implicitHeight
    clip: true

    Binding {
        target: Panewright.ListPalette
        property: "dark"
        value: Theme.dark
        restoreMode: Binding.RestoreNone
    }

    Panewright.ListWidget {
        id: list
        width: root.width
        // The application's sizes come in the module's order.
        size: root.size
        listData: ModuleList.data(root.payload)
        maxVisibleItems: root.maxVisibleItems
        selectCallback: typeof root.selectCallback === "function"
            ? function (item) {
                const own = ModuleList.ownItem(root.payload, item.id)
                if (own !== undefined)
                    root.selectCallback(own)
            } : null
        actionCallback: typeof root.actionCallback === "function"
            ? function (item, action) {
                const own = ModuleList.ownItem(root.payload, item.id)
                const ownAction = ModuleList.ownAction(root.payload, item.id, action.id)
                if (own !== undefined && ownAction !== undefined)
                    root.actionCallback(own, ownAction)
            } : null
        quickAddCallback: root.quickAddCallback
        symbolDelegate: symbol
    }

    Component {
        id: symbol
        SymbolIcon {
            property int weight: Font.Normal
            font.weight: weight
        }
    }
}
