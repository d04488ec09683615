import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A table cell: the header band, a pinned first column from three columns up, the measured main
// columns (scrolling sideways in full content and the large sizes, cut off otherwise), the first
// rows up to the limit and "Showing N of M rows". Taps hand the row over as a list item:
// annotateCallback (item) when the row has an id, else selectCallback (item) above the small size.
Item {
    id: root
    property var payload
    property int size: WidgetSize.Medium
    property int maxVisibleRows: 5
    property string assetId
    property var annotatedItemLabels: ({})
    property var annotateCallback: null
    property var selectCallback: null
    property bool fullContent: false

    implicitWidth: 320
    implicitHeight: body.height + footer.height
    clip: true

    TableViewModel {
        id: vm
        payload: root.payload
        size: root.size
        maxVisibleRows: root.maxVisibleRows
        assetId: root.assetId
        annotatedItemLabels: root.annotatedItemLabels
        hasAnnotate: typeof root.annotateCallback === "function"
        hasSelect: typeof root.selectCallback === "function"
        fullContent: root.fullContent
    }

    function tap(index) {
        const kind = vm.rows[index].tap
        if (kind === ListRow.AnnotateTap)
            root.annotateCallback(vm.rowItem(index))
        else if (kind === ListRow.SelectTap)
            root.selectCallback(vm.rowItem(index))
    }

    readonly property int headerSize: vm.small ? WidgetStyle.caption2 : WidgetStyle.caption

    Item {
        id: body
        width: root.width
        height: vm.headerHeight + vm.rows.length * vm.rowHeight

        Rectangle {
            width: parent.width
            height: vm.headerHeight
            color: TKPalette.surface
        }

        Column {
            id: pinned
            visible: vm.pinned
            // As wide as its widest text, at most the pinned column's greatest width.
            width: {
                if (!vm.pinned)
                    return 0
                let w = pinnedHeaderText.implicitWidth
                for (let i = 0; i < pinnedCells.count; ++i) {
                    const cell = pinnedCells.itemAt(i)
                    if (cell)
                        w = Math.max(w, cell.textWidth)
                }
                return Math.min(w, vm.pinnedColumnMaxWidth)
            }
            WText {
                id: pinnedHeaderText
                width: Math.min(implicitWidth, vm.pinnedColumnMaxWidth)
                height: vm.headerHeight
                leftPadding: 8
                rightPadding: 8
                verticalAlignment: Text.AlignVCenter
                text: vm.pinnedHeader
                font.pixelSize: root.headerSize
                font.weight: Font.DemiBold
            }
            Repeater {
                id: pinnedCells
                model: vm.pinned ? vm.rows : []
                Rectangle {
                    required property var modelData
                    readonly property real textWidth: pinnedText.implicitWidth
                    width: pinned.width
                    height: vm.rowHeight
                    color: modelData.annotated ? Theme.withAlpha(TKPalette.accent, 0.04) : "transparent"
                    WText {
                        id: pinnedText
                        width: Math.min(implicitWidth, vm.pinnedColumnMaxWidth)
                        height: parent.height
                        leftPadding: 8
                        rightPadding: 8
                        verticalAlignment: Text.AlignVCenter
                        text: modelData.pinnedText
                        font.pixelSize: root.headerSize
                        font.weight: modelData.pinnedSemibold ? Font.DemiBold : Font.Medium
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: modelData.tap !== ListRow.NoTap
                        onClicked: root.tap(modelData.index)
                    }
                }
            }
        }

        Rectangle {
            visible: vm.pinned
            x: pinned.width
            width: 0.5
            height: parent.height
            color: Theme.withAlpha(TKPalette.border, 0.5)
        }

        Flickable {
            id: main
            x: vm.pinned ? pinned.width + 0.5 : 0
            width: root.width - x
            height: parent.height
            contentWidth: mainColumn.width
            contentHeight: height
            interactive: vm.scrolls
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: mainColumn
                Row {
                    visible: vm.columns.length > 0
                    height: vm.headerHeight
                    Repeater {
                        model: vm.columns
                        WText {
                            required property var modelData
                            width: modelData.width + 16
                            height: vm.headerHeight
                            leftPadding: 8
                            rightPadding: 8
                            verticalAlignment: Text.AlignVCenter
                            text: modelData.header
                            font.pixelSize: root.headerSize
                            font.weight: Font.DemiBold
                        }
                    }
                }
                Repeater {
                    model: vm.rows
                    Rectangle {
                        id: row
                        required property var modelData
                        width: Math.max(cells.width, main.width)
                        height: vm.rowHeight
                        color: modelData.annotated ? Theme.withAlpha(TKPalette.accent, 0.04) : "transparent"
                        Row {
                            id: cells
                            height: parent.height
                            Repeater {
                                model: row.modelData.cells
                                WText {
                                    required property var modelData
                                    width: modelData.width + 16
                                    height: vm.rowHeight
                                    leftPadding: 8
                                    rightPadding: 8
                                    verticalAlignment: Text.AlignVCenter
                                    text: modelData.text
                                    font.pixelSize: root.headerSize
                                    color: TKPalette.textSecondary
                                }
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            enabled: row.modelData.tap !== ListRow.NoTap
                            onClicked: root.tap(row.modelData.index)
                        }
                    }
                }
            }
        }
    }

    Column {
        id: footer
        y: body.height
        width: root.width
        visible: vm.footerText.length > 0
        height: visible ? implicitHeight : 0
        Rectangle {
            width: parent.width
            height: 1
            color: TKPalette.border
        }
        WText {
            width: parent.width
            topPadding: 4
            bottomPadding: 4
            horizontalAlignment: Text.AlignHCenter
            text: vm.footerText
            font.pixelSize: WidgetStyle.caption2
            font.weight: Font.DemiBold
            color: TKPalette.textTertiary
        }
    }
}
