import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A table cell: the header band, a pinned first column from three columns up, the measured main
// columns (scrolling sideways in full content and the large sizes, cut off otherwise), the first
// rows up to the limit and "Showing N of M rows". Taps hand the row over as a list item:
// annotateCallback (item) when the row has an id, else selectCallback (item) above the small size.
Item {
    id: root
    property widgetPayload payload
    // From a widget renderer: the payload, followed in C++ (a set `payload` is then ignored).
    property PayloadSource payloadSource: null
    property int size: WidgetSize.Medium
    property int maxVisibleRows: 5
    property string assetId
    property var annotatedItemLabels: ({})
    property var annotateCallback: null
    property var selectCallback: null
    property bool fullContent: false

    implicitWidth: 320
    implicitHeight: bodyHeight + (hasFooter ? 1 + footer.implicitHeight : 0)
    clip: true

    TableViewModel {
        id: vm
        payload: root.payload
        payloadSource: root.payloadSource
        size: root.size
        maxVisibleRows: root.maxVisibleRows
        assetId: root.assetId
        annotatedItemLabels: root.annotatedItemLabels
        hasAnnotate: typeof root.annotateCallback === "function"
        hasSelect: typeof root.selectCallback === "function"
        fullContent: root.fullContent
    }

    function tap(index) {
        const kind = vm.tapAction(index)
        if (kind === ListRow.AnnotateTap)
            root.annotateCallback(vm.rowItem(index))
        else if (kind === ListRow.SelectTap)
            root.selectCallback(vm.rowItem(index))
    }
    // The row under a point of the body, or -1 on the header row.
    function rowAt(y) {
        return y < vm.headerHeight ? -1 : Math.min(Math.floor((y - vm.headerHeight) / vm.rowHeight), vm.rowCount - 1)
    }

    readonly property int headerSize: vm.small ? WidgetStyle.caption2 : WidgetStyle.caption
    readonly property real bodyHeight: vm.headerHeight + vm.rowCount * vm.rowHeight
    readonly property bool hasFooter: vm.hasFooter

    // The texts are made by TableCells, one item per text: a scene makes hundreds of tables.
    Rectangle {
        width: root.width
        height: vm.headerHeight
        color: TKPalette.surface
    }

    TableCells {
        id: pinned
        visible: vm.pinned
        width: implicitWidth
        height: root.bodyHeight
        model: vm
        part: TableCells.Pinned
        fontFamily: WidgetStyle.family
        pixelSize: root.headerSize
        primaryColor: TKPalette.textPrimary
        secondaryColor: TKPalette.textSecondary
        tintColor: Theme.withAlpha(TKPalette.accent, 0.04)

        // The marked rows' badges, drawn by the grid cell at each pinned cell's corner.
        Repeater {
            visible: false // draws nothing; its delegates are its parent's children
            model: WidgetRows { valuesOf: vm; valuesProperty: "rowAnchors"; members: ["row", "anchorId", "label"] }
            delegate: BadgeAnchor {
                required property int row
                required anchorId
                required label
                x: 0
                y: vm.headerHeight + row * vm.rowHeight
            }
        }

        // A tap on a row that reacts; taps elsewhere (the header row, rows that do not react) go
        // through to the tile.
        MouseArea {
            property int pressedRow: -1
            anchors.fill: parent
            z: 1
            onPressed: (mouse) => {
                pressedRow = root.rowAt(mouse.y)
                mouse.accepted = pressedRow >= 0 && vm.tapAction(pressedRow) !== ListRow.NoTap
            }
            onClicked: root.tap(pressedRow)
        }
    }

    Rectangle {
        visible: vm.pinned
        x: pinned.width
        width: 0.5
        height: root.bodyHeight
        color: Theme.withAlpha(TKPalette.border, 0.5)
    }

    Flickable {
        id: main
        x: vm.pinned ? pinned.width + 0.5 : 0
        width: root.width - x
        height: root.bodyHeight
        contentWidth: cells.width
        contentHeight: height
        interactive: vm.scrolls
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        TableCells {
            id: cells
            // Rows, their tint and their taps reach across the visible width at least.
            width: vm.rowCount > 0 ? Math.max(implicitWidth, main.width) : implicitWidth
            height: root.bodyHeight
            model: vm
            part: TableCells.Main
            fontFamily: WidgetStyle.family
            pixelSize: root.headerSize
            primaryColor: TKPalette.textPrimary
            secondaryColor: TKPalette.textSecondary
            tintColor: Theme.withAlpha(TKPalette.accent, 0.04)

            MouseArea {
                property int pressedRow: -1
                anchors.fill: parent
                z: 1
                onPressed: (mouse) => {
                    pressedRow = root.rowAt(mouse.y)
                    mouse.accepted = pressedRow >= 0 && vm.tapAction(pressedRow) !== ListRow.NoTap
                }
                onClicked: root.tap(pressedRow)
            }
        }
    }

    Hairline {
        visible: root.hasFooter
        y: root.bodyHeight
        width: root.width
        color: TKPalette.border
    }
    WLine {
        id: footer
        visible: root.hasFooter
        y: root.bodyHeight + 1
        width: root.width
        topPadding: 4
        bottomPadding: 4
        horizontalAlignment: LineText.AlignHCenter
        text: vm.footerText
        font.pixelSize: WidgetStyle.caption2
        font.weight: Font.DemiBold
        color: TKPalette.textTertiary
    }
}
