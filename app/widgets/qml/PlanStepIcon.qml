import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Widgets

// The status mark of a plan step: a symbol, the spinner while it runs, a hollow circle before it starts.
Item {
    id: root
    required property int stepState
    required property string symbol

    SymbolIcon {
        anchors.centerIn: parent
        visible: root.symbol.length > 0
        name: root.symbol
        size: WidgetStyle.caption + 2
        color: root.stepState === PlanViewModel.Completed ? TKPalette.success
             : root.stepState === PlanViewModel.Failed ? TKPalette.error
             : TKPalette.textTertiary
    }
    KitBusyIndicator {
        anchors.fill: parent
        visible: root.stepState === PlanViewModel.InProgress
        running: visible
        padding: 0
    }
    Rectangle {
        anchors.centerIn: parent
        visible: root.stepState === PlanViewModel.NotStarted
        width: 12
        height: 12
        radius: 6
        color: "transparent"
        border.width: 1.5
        border.color: Theme.withAlpha(TKPalette.textTertiary, 0.5)
    }
}
