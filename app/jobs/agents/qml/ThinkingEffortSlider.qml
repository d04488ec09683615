import QtQuick
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Jobs

// How much the selected agent's model thinks: stops on a short track with a knob that jumps from
// stop to stop, the level names under it and the chosen level's name above.
ColumnLayout {
    id: root
    required property ThinkingEffortModel effort
    readonly property int stops: Math.max(root.effort.levels.length, 2)
    spacing: 6
    Accessible.name: root.effort.accessibleName
    Accessible.role: Accessible.Slider

    RowLayout {
        Layout.fillWidth: true
        Text {
            text: qsTr("THINKING")
            font.pixelSize: 10
            font.weight: Font.DemiBold
            font.letterSpacing: 0.6
            color: TKPalette.textTertiary
        }
        Item { Layout.fillWidth: true }
        Row {
            Text {
                text: root.effort.currentLabel
                font.pixelSize: 11
                font.weight: Font.Medium
                color: TKPalette.textPrimary
            }
            Text {
                visible: root.effort.currentIsDefault
                text: " \u00b7 " + qsTr("default")
                font.pixelSize: 11
                color: TKPalette.textTertiary
            }
        }
    }

    Item {
        id: track
        Layout.fillWidth: true
        implicitHeight: 24
        readonly property real usable: Math.max(width - 14, 1)
        readonly property real fraction: root.effort.selectedPosition / (root.stops - 1)
        Rectangle {
            x: 7
            width: track.usable
            height: 2
            radius: 1
            anchors.verticalCenter: parent.verticalCenter
            color: TKPalette.border
        }
        Rectangle {
            x: 7
            width: Math.max(track.fraction * track.usable, 0)
            height: 2
            radius: 1
            anchors.verticalCenter: parent.verticalCenter
            color: TKPalette.textPrimary
            Behavior on width { SpringAnimation { spring: 5; damping: 0.85; duration: 140 } }
        }
        Repeater {
            model: root.stops
            delegate: Rectangle {
                required property int index
                width: 5
                height: 5
                radius: 2.5
                x: track.usable * index / (root.stops - 1) + 7 - 2.5
                y: 12 - 2.5
                color: index <= root.effort.selectedPosition ? TKPalette.textPrimary : TKPalette.border
            }
        }
        Rectangle {
            id: knob
            width: 14
            height: 14
            radius: 7
            x: track.fraction * track.usable + 7 - 7
            y: 12 - 7
            color: TKPalette.textPrimary
            border.width: 2
            border.color: TKPalette.background
            Behavior on x { SpringAnimation { spring: 5; damping: 0.85; duration: 140 } }
        }
        MouseArea {
            anchors.fill: parent
            onPressed: mouse => root.effort.dragTo(mouse.x, track.width)
            onPositionChanged: mouse => { if (pressed) root.effort.dragTo(mouse.x, track.width) }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Repeater {
            model: root.effort.shortLabels
            delegate: RowLayout {
                required property string modelData
                required property int index
                Layout.fillWidth: index < root.effort.shortLabels.length - 1
                spacing: 0
                Text {
                    text: modelData
                    font.pixelSize: 11
                    font.weight: index === root.effort.selectedPosition ? Font.Medium : Font.Normal
                    color: index === root.effort.selectedPosition ? TKPalette.textPrimary : TKPalette.textTertiary
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData
                    TapHandler { onTapped: root.effort.select(index) }
                }
                Item { Layout.fillWidth: true; visible: index < root.effort.shortLabels.length - 1 }
            }
        }
    }
}
