import QtQuick
import QtQuick.Shapes

// A small turning arc, in a colour that shows on light and dark tiles.
//
// Turned by a plain animation, not an animator: an animator stops at once when its item leaves the
// window, and a spinner dropped as it starts (a load that ends in the turn it began) could so stop
// before Qt 6.4's animation timer had taken in its start, leaving the timer running with nothing
// to animate and the window drawing frames without end.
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
    NumberAnimation on rotation {
        running: root.running
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
    }
}
