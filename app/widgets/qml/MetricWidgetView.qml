import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A metric cell: symbol and label, the figure in large type, the trend row and the sparkline.
Item {
    id: root
    property widgetPayload payload
    // From a widget renderer: the payload, followed in C++ (a set `payload` is then ignored).
    property PayloadSource payloadSource: null
    property int size: WidgetSize.Medium

    implicitHeight: column.implicitHeight
    implicitWidth: 200

    MetricViewModel {
        id: vm
        payload: root.payload
        payloadSource: root.payloadSource
        size: root.size
    }

    Column {
        id: column
        x: 12
        y: 12
        width: root.width - 24
        bottomPadding: 12
        spacing: vm.spacing

        Row {
            spacing: 4
            width: parent.width
            SymbolIcon {
                visible: vm.icon.length > 0 && known
                readonly property bool known: Symbols.known(vm.icon)
                anchors.verticalCenter: parent.verticalCenter
                name: vm.icon
                size: vm.small ? WidgetStyle.caption2 : WidgetStyle.footnote
                color: vm.iconColor
            }
            WLine {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - x)
                text: vm.label
                font.pixelSize: vm.small ? WidgetStyle.caption2 : WidgetStyle.footnote
                font.weight: Font.Medium
                color: TKPalette.textSecondary
            }
        }

        WText {
            width: parent.width
            text: vm.value
            font.pixelSize: vm.small ? WidgetStyle.title2 : WidgetStyle.largeTitle
            font.bold: true
            // Without a payload colour: white on dark, the primary text colour on light.
            color: vm.hasColor ? vm.valueColor : (Theme.dark ? "#FFFFFF" : TKPalette.textPrimary)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.round(font.pixelSize / 2)
        }

        Row {
            id: trendRow
            visible: vm.showsTrend
            width: parent.width
            spacing: 2
            SymbolIcon {
                visible: vm.trendIcon.length > 0
                anchors.verticalCenter: parent.verticalCenter
                name: vm.trendIcon
                size: WidgetStyle.caption2
                font.weight: Font.DemiBold
                color: vm.trendColor
            }
            WLine {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, trendRow.width - x)
                text: vm.trendValue
                font.pixelSize: WidgetStyle.caption2
                font.weight: Font.Medium
                color: vm.trendColor
            }
        }

        Sparkline {
            visible: vm.showsSparkline
            width: parent.width
            height: 30
            metric: vm
            color: vm.trendColor
        }
    }
}
