import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A plan cell: the running step (or "All steps completed") in the small size, the steps up to the
// limit with a "+N more" row otherwise. A step (or the "+N more" row) whose texts do not fit above
// the cell's bottom edge is left out, never cut through.
Item {
    id: root
    property widgetPayload payload
    // From a widget renderer: the payload, followed in C++ (a set `payload` is then ignored).
    property PayloadSource payloadSource: null
    property int size: WidgetSize.Medium
    // The most step rows; negative for all of them.
    property int maxVisibleSteps: -1

    clip: true
    implicitWidth: 240

    function fits(bottom) {
        return bottom <= root.height + 0.5
    }
    implicitHeight: vm.small ? summary.implicitHeight : list.implicitHeight

    PlanViewModel {
        id: vm
        payload: root.payload
        payloadSource: root.payloadSource
        size: root.size
        maxVisibleSteps: root.maxVisibleSteps
    }

    Row {
        id: summary
        // Changes only when the plan finishes or starts again: the summary's colour reads the
        // palette (a copy of a colour in script) only then, not at every cell handed to the view.
        readonly property bool allDone: vm.summary === PlanViewModel.AllDone
        visible: vm.small && vm.summary !== PlanViewModel.None
        x: 12
        y: 8
        width: root.width - 24
        spacing: 8
        bottomPadding: 8

        Item {
            width: 14
            height: 14
            anchors.verticalCenter: parent.verticalCenter
            PlanStepIcon {
                anchors.fill: parent
                visible: vm.summary === PlanViewModel.Running
                stepState: PlanViewModel.InProgress
                symbol: ""
            }
            SymbolIcon {
                anchors.centerIn: parent
                visible: vm.summary === PlanViewModel.AllDone
                name: "checkmark.circle.fill"
                size: WidgetStyle.caption + 2
                color: TKPalette.success
            }
        }
        WLine {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 22
            text: vm.summary === PlanViewModel.AllDone ? qsTr("All steps completed") : vm.currentLabel
            font.pixelSize: WidgetStyle.caption2
            font.weight: Font.Medium
            color: summary.allDone ? TKPalette.success : TKPalette.textPrimary
        }
    }

    Column {
        id: list
        visible: !vm.small
        width: root.width
        topPadding: 4
        bottomPadding: 4

        Repeater {
            visible: false // draws nothing; its delegates are its parent's children
            model: WidgetRows {
                valuesOf: vm
                valuesProperty: "steps"
                members: ["stepState", "symbol", "label", "semibold", "struck", "labelTone", "detail", "divider"]
                keepsSpares: true
            }
            Column {
                id: step
                required property bool rowShown
                // Texts are `var`, read as they are stored.
                required property int stepState
                required property var symbol
                required property var label
                required property bool semibold
                required property bool struck
                required property int labelTone
                required property var detail
                required property bool divider
                visible: rowShown
                // The step's texts (centred in the row) must fit; its padding may go under the edge.
                opacity: root.fits(list.y + y + texts.y + texts.height) ? 1 : 0
                width: list.width

                Row {
                    x: 12
                    width: parent.width - 24
                    height: Math.max(26, texts.implicitHeight + 10)
                    spacing: 8

                    PlanStepIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        stepState: step.stepState
                        symbol: step.symbol
                    }
                    Column {
                        id: texts
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 24
                        spacing: 1
                        WText {
                            width: parent.width
                            text: step.label
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            font.pixelSize: WidgetStyle.caption
                            font.weight: step.semibold ? Font.DemiBold : Font.Normal
                            font.strikeout: step.struck
                            color: WidgetStyle.tone(step.labelTone)
                        }
                        WLine {
                            visible: step.detail.length > 0
                            width: parent.width
                            text: step.detail
                            font.pixelSize: WidgetStyle.caption2
                            font.weight: Font.Medium
                            color: TKPalette.textTertiary
                        }
                    }
                }
                Rectangle {
                    visible: step.divider
                    x: 36
                    width: parent.width - 36
                    height: 1
                    color: Theme.withAlpha(TKPalette.border, 0.6)
                }
            }
        }

        Item {
            visible: vm.hiddenCount > 0
            opacity: root.fits(list.y + y + moreText.y + moreText.height) ? 1 : 0
            width: parent.width
            height: 24
            WLine {
                id: moreText
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                text: vm.moreText
                font.pixelSize: WidgetStyle.caption2
                font.weight: Font.Medium
                color: TKPalette.textTertiary
            }
        }
    }
}
