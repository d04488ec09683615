import QtQuick

// A soft drop shadow under a rounded rectangle, made of stacked translucent layers that grow from
// inside the shape to `blur` beyond it (no shader effects, so it draws the same on every scene-graph
// backend). Put it below the shape, filling it.
Item {
    id: root
    property real cornerRadius: 12
    property real blur: 12
    property real offsetY: 4
    property color color: Qt.rgba(0, 0, 0, 0.18)
    readonly property int layers: 10

    Repeater {
        model: root.color.a > 0 ? root.layers : 0
        delegate: Rectangle {
            required property int index
            // from half the blur inside the outline to half the blur outside it
            readonly property real spread: root.blur * ((index + 0.5) / root.layers - 0.5)
            x: -spread
            y: root.offsetY - spread
            width: Math.max(0, root.width + 2 * spread)
            height: Math.max(0, root.height + 2 * spread)
            radius: Math.max(0, root.cornerRadius + spread)
            color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a * 1.6 / root.layers)
        }
    }
}
