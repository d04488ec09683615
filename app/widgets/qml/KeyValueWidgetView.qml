import QtQuick
import Tarvik.Widgets

// A key-value cell: the leading pairs in a grid with separator lines and copy menus.
Item {
    id: root
    property widgetPayload payload
    // From a widget renderer: the payload, followed in C++ (a set `payload` is then ignored).
    property PayloadSource payloadSource: null
    property int size: WidgetSize.Medium
    property int maxVisibleListItems: 3
    property bool fullContent: false

    implicitWidth: 260
    implicitHeight: grid.implicitHeight + (root.fullContent ? 24 : 0)
    clip: true

    KeyValueViewModel {
        id: vm
        payload: root.payload
        payloadSource: root.payloadSource
        maxVisibleListItems: root.maxVisibleListItems
        fullContent: root.fullContent
    }

    KeyValueGrid {
        id: grid
        x: root.fullContent ? 16 : 0
        y: root.fullContent ? 12 : 0
        width: root.width - 2 * x
        pairsOf: vm
        hidden: vm.hidden
        dividers: true
        showCopyMenu: true
    }
}
