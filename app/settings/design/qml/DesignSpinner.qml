import QtQuick
import QtQuick.Shapes

// A small turning arc, in a colour that shows on light and dark tiles.
Shape {
    id: root
    property color color: "#97948C"
    property bool running: visible
    implicitWidth: 20
    implicitHeight: 20
    layer.enabled: true
    layer.samples: 4
    ShapePath {
        strokeWidth: 2
        strokeColor: root.color
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        PathAngleArc {
            centerX: root.width / 2
            centerY: root.height / 2
            radiusX: root.width / 2 - 2
            radiusY: root.height / 2 - 2
            startAngle: 0
            sweepAngle: 270
        }
    }
    RotationAnimator on rotation {
        running: root.running
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
    }
}
