import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A job of the jobs strip as a 200-point card: agent symbol and state, title, preview, the cells
// it touched and its age. The grid may hand the strip its own card instead (JobsWidgetRenderer.card).
Rectangle {
    id: root
    // One entry of JobsWidgetViewModel.cards.
    required property var modelData
    readonly property var job: modelData
    property bool canSchedule: false
    signal tapped()
    signal scheduled()

    height: 200
    radius: 12
    color: TKPalette.secondaryBackground
    border.width: 1
    border.color: Theme.withAlpha(TKPalette.border, 0.45)

    readonly property color stateColor: root.job.running ? TKPalette.accent
                                      : root.job.state === "failed" ? TKPalette.error
                                      : root.job.done ? TKPalette.success : TKPalette.neutral

    Column {
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8
        Row {
            width: parent.width
            spacing: 6
            SymbolIcon {
                visible: root.job.agentIcon.length > 0 && Symbols.known(root.job.agentIcon)
                anchors.verticalCenter: parent.verticalCenter
                name: root.job.agentIcon
                size: 14
                color: root.job.agentColor.length > 0 ? Theme.hexColor(root.job.agentColor) : TKPalette.textSecondary
            }
            WText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 80
                text: root.job.userName
                font.pixelSize: WidgetStyle.caption
                color: TKPalette.textSecondary
            }
        }
        Row {
            spacing: 4
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6
                radius: 3
                color: root.stateColor
            }
            WText {
                text: root.job.state.length > 0 ? root.job.state : qsTr("active")
                font.pixelSize: WidgetStyle.caption2
                font.weight: Font.Medium
                color: root.stateColor
            }
        }
        WText {
            width: parent.width
            text: root.job.title
            wrapMode: Text.Wrap
            maximumLineCount: 2
            font.pixelSize: WidgetStyle.subheadline
            font.weight: Font.DemiBold
        }
        WText {
            width: parent.width
            text: root.job.preview
            wrapMode: Text.Wrap
            maximumLineCount: 3
            font.pixelSize: WidgetStyle.caption
            color: TKPalette.textSecondary
        }
    }
    Row {
        x: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        spacing: 4
        Repeater {
            model: root.job.cellIcons
            SymbolIcon {
                required property string modelData
                name: modelData
                size: 12
                color: TKPalette.textTertiary
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
