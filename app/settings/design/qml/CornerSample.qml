import QtQuick
import QtQuick.Shapes
import Tarvik.Kit

// A 60 × 28 outline whose top-right corner alone is rounded.
Shape {
    id: root
    property real radius: 0
    readonly property real r: Math.min(root.radius, 27)
    width: 60
    height: 28
    layer.enabled: true
    layer.samples: 4
    ShapePath {
        strokeWidth: 1.5
        strokeColor: TKPalette.textPrimary
        fillColor: "transparent"
        startX: 0.75; startY: 27.25
        PathLine { x: 0.75; y: 0.75 }
        PathLine { x: 59.25 - root.r; y: 0.75 }
        PathArc { x: 59.25; y: 0.75 + root.r; radiusX: root.r; radiusY: root.r }
        PathLine { x: 59.25; y: 27.25 }
        PathLine { x: 0.75; y: 27.25 }
    }
}
