import QtQuick
import Tarvik.Kit

// The microphone's input level while the person dictates: `barCount` capsules side by side whose
// heights follow `level` (0 to 1), the middle ones tallest, each with a floor so silence still
// shows a row of dots.
Item {
    id: root
    property real level: 0
    property int barCount: 7
    property color tint: TKPalette.accent

    readonly property real clampedLevel: Math.max(0, Math.min(1, root.level))
    readonly property real barWidth: root.barCount > 0
                                     ? Math.max(2, Math.min(4, root.width / (root.barCount * 2 - 1)))
                                     : 0

    implicitWidth: 64
    implicitHeight: 32
    Accessible.role: Accessible.Indicator
    Accessible.name: qsTr("Listening")

    Row {
        anchors.centerIn: parent
        spacing: root.barWidth
        Repeater {
            model: Math.max(0, root.barCount)
            Rectangle {
                required property int index
                // 1 in the middle, falling to 0.4 at the ends.
                readonly property real weight: {
                    const mid = (root.barCount - 1) / 2
                    return mid > 0 ? 1 - 0.6 * Math.abs(index - mid) / mid : 1
                }
                width: root.barWidth
                height: Math.max(root.barWidth, root.height * root.clampedLevel * weight)
                radius: width / 2
                anchors.verticalCenter: parent.verticalCenter
                color: root.tint
                Behavior on height {
                    NumberAnimation { duration: 80 }
                }
            }
        }
    }
}
