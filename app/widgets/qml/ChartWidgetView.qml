import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A chart cell: the title, then the chart (80 high in the small size, 160 otherwise) or "No data".
// A host that gives the cell less height than that gets a chart squeezed to fit, so the axis labels
// and the legend stay in the cell.
Item {
    id: root
    property var payload
    property int size: WidgetSize.Medium

    readonly property real titleBlock: vm.hasTitle ? title.implicitHeight + column.spacing : 0
    // Paddings: 8 above and below the column, 8 under the plot.
    readonly property real chartHeight: height > 0
        ? Math.max(40, Math.min(vm.chartHeight, height - 24 - titleBlock)) : vm.chartHeight

    implicitHeight: 24 + titleBlock + vm.chartHeight
    implicitWidth: 240

    ChartViewModel {
        id: vm
        payload: root.payload
        size: root.size
    }

    Column {
        id: column
        width: root.width
        topPadding: 8
        bottomPadding: 8
        spacing: 8

        WText {
            id: title
            visible: vm.hasTitle
            x: 12
            width: parent.width - 24
            text: vm.title
            font.weight: Font.Medium
            color: TKPalette.textSecondary
        }

        Item {
            x: 12
            width: parent.width - 24
            height: root.chartHeight + 8

            WText {
                visible: vm.empty
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -4
                text: qsTr("No data")
                font.pixelSize: WidgetStyle.caption
                font.italic: true
                color: TKPalette.textTertiary
            }

            ChartPlot {
                id: plot
                visible: !vm.empty
                width: parent.width
                height: root.chartHeight - (legend.visible ? legend.height + 4 : 0)
                model: vm
                labelColor: TKPalette.textTertiary
                gridColor: Theme.withAlpha(TKPalette.border, 0.8)
                fontFamily: WidgetStyle.family
            }

            Flow {
                id: legend
                visible: !vm.empty && vm.legendVisible
                anchors.top: plot.bottom
                anchors.topMargin: 4
                width: parent.width
                height: 12
                clip: true
                spacing: 10

                Repeater {
                    model: vm.legend
                    Row {
                        required property var modelData
                        spacing: 4
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 7
                            height: 7
                            radius: 3.5
                            color: modelData.color
                        }
                        WText {
                            text: modelData.label
                            font.pixelSize: WidgetStyle.caption2
                            color: TKPalette.textSecondary
                        }
                    }
                }
            }
        }
    }
}
