import QtQuick
import QtQuick.Shapes

// The ring inside an uploading attachment's chip: a faint full circle and the part done, from the
// top, clockwise.
Item {
    id: root
    required property real progress
    // A fraction that is no finite number from 0 to 1 draws as not started.
    readonly property real shown: isFinite(root.progress) ? Math.max(0, Math.min(1, root.progress)) : 0
    property real animatedProgress: root.shown
    Behavior on animatedProgress {
        NumberAnimation { duration: 100; easing.type: Easing.Linear }
    }
    implicitWidth: 20
    implicitHeight: 20

    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeColor: Qt.rgba(1, 1, 1, 0.3)
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: root.width / 2 - 1
                radiusY: root.height / 2 - 1
                startAngle: 0
                sweepAngle: 360
            }
        }
        ShapePath {
            strokeColor: "white"
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: root.width / 2 - 1
                radiusY: root.height / 2 - 1
                startAngle: -90
                sweepAngle: 360 * root.animatedProgress
            }
        }
    }
}
