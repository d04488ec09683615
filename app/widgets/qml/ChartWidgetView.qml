import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A chart cell: the title, then the chart (80 high in the small size, 160 otherwise) or "No data".
// A host that gives the cell less height than that gets a chart squeezed to fit, so the axis labels
// and the legend stay in the cell.
Item {
    id: root
    property widgetPayload payload
    // From a widget renderer: the payload, followed in C++ (a set `payload` is then ignored).
    property PayloadSource payloadSource: null
    property int size: WidgetSize.Medium

    readonly property real titleBlock: vm.hasTitle ? title.implicitHeight + 8 : 0
    // Paddings: 8 above and below the column, 8 under the plot.
    readonly property real chartHeight: height > 0
        ? Math.max(40, Math.min(vm.chartHeight, height - 24 - titleBlock)) : vm.chartHeight

    implicitHeight: 24 + titleBlock + vm.chartHeight
    implicitWidth: 240

    ChartViewModel {
        id: vm
        payload: root.payload
        payloadSource: root.payloadSource
        size: root.size
    }

    // Laid out by hand (no layout items: a scene makes hundreds of these): the title 8 below the
    // top, the chart area 8 under it, 12 in from both sides.
    WLine {
        id: title
        visible: vm.hasTitle
        x: 12
        y: 8
        width: root.width - 24
        text: vm.title
        font.weight: Font.Medium
        color: TKPalette.textSecondary
    }

    WLine {
        visible: vm.empty
        anchors.centerIn: plot
        text: qsTr("No data")
        font.pixelSize: WidgetStyle.caption
        font.italic: true
        color: TKPalette.textTertiary
    }

    // The marks, the axes' labels and the legend under them.
    ChartPlot {
        id: plot
        visible: !vm.empty
        x: 12
        y: 8 + root.titleBlock
        width: root.width - 24
        height: root.chartHeight
        model: vm
        labelColor: TKPalette.textTertiary
        gridColor: Theme.withAlpha(TKPalette.border, 0.8)
        fontFamily: WidgetStyle.family
        legendColor: TKPalette.textSecondary
        legendPixelSize: WidgetStyle.caption2
    }
}
