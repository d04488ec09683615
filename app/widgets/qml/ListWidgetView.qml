import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A list cell by its size: nothing at the icon size, the first item and a count at the row size,
// compact rows at the small size, full rows from medium up. A callback left null removes what it
// would serve: select (item), action (item, action), annotate (item), quickAdd (text, state),
// addItem (item: "Add as Cell" in a row's menu).
Item {
    id: root
    property widgetPayload payload
    // From a widget renderer: the payload, followed in C++ (a set `payload` is then ignored).
    property PayloadSource payloadSource: null
    property int size: WidgetSize.Medium
    property int maxVisibleItems: 5
    property string assetId
    property var annotatedItemLabels: ({})
    property var selectCallback: null
    property var actionCallback: null
    property var annotateCallback: null
    property var quickAddCallback: null
    property var addItemCallback: null

    implicitWidth: 260
    implicitHeight: loader.item ? loader.item.implicitHeight : 0
    clip: true

    ListViewModel {
        id: vm
        payload: root.payload
        payloadSource: root.payloadSource
        size: root.size
        maxVisibleItems: root.maxVisibleItems
        assetId: root.assetId
        annotatedItemLabels: root.annotatedItemLabels
        hasSelect: typeof root.selectCallback === "function"
        hasAction: typeof root.actionCallback === "function"
        hasAnnotate: typeof root.annotateCallback === "function"
        hasQuickAdd: typeof root.quickAddCallback === "function"
    }

    Loader {
        id: loader
        width: root.width
        sourceComponent: vm.layout === ListViewModel.Summary ? summary
                       : vm.layout === ListViewModel.Small ? small
                       : vm.layout === ListViewModel.Full ? full : null
    }

    Component {
        id: summary
        Column {
            width: root.width
            spacing: 2
            topPadding: 8
            bottomPadding: 8
            leftPadding: 12
            rightPadding: 12
            Row {
                width: parent.width - 24
                spacing: 8
                WLine {
                    width: parent.width - count.width - (count.shown ? 8 : 0)
                    text: vm.listEmpty ? qsTr("No items") : vm.firstTitle
                    font.pixelSize: vm.listEmpty ? WidgetStyle.caption : WidgetStyle.subheadline
                    font.weight: vm.listEmpty ? Font.Normal : Font.Medium
                    color: vm.listEmpty ? TKPalette.textTertiary : TKPalette.textPrimary
                }
                WLine {
                    id: count
                    // Read by the title's width: `visible` also turns false while the tile is hidden.
                    readonly property bool shown: vm.countText.length > 0
                    visible: shown
                    anchors.verticalCenter: parent.verticalCenter
                    text: vm.countText
                    font.pixelSize: WidgetStyle.caption2
                    font.weight: Font.Medium
                    color: TKPalette.textTertiary
                }
            }
            WLine {
                visible: vm.firstSubtitle.length > 0
                width: parent.width - 24
                text: vm.firstSubtitle
                font.pixelSize: WidgetStyle.caption
                color: TKPalette.textSecondary
            }
        }
    }
    Component {
        id: small
        ListSmallView {
            width: root.width
            model: vm
            actionCallback: root.actionCallback
            annotateCallback: root.annotateCallback
            quickAddCallback: root.quickAddCallback
        }
    }
    Component {
        id: full
        ListFullView {
            width: root.width
            model: vm
            selectCallback: root.selectCallback
            actionCallback: root.actionCallback
            annotateCallback: root.annotateCallback
            quickAddCallback: root.quickAddCallback
            addItemCallback: root.addItemCallback
        }
    }
}
