import QtQuick

// A soft drop shadow under a rounded rectangle, made of stacked translucent outlines (no shader
// effects, so it draws the same on every scene-graph backend). Put it below the shape, filling it.
Item {
    id: root
    property real cornerRadius: 12
    property real blur: 12
    property real offsetY: 4
    property color color: Qt.rgba(0, 0, 0, 0.18)
    readonly property int layers: 8

    Repeater {
        model: root.blur > 0 ? root.layers : 0
        delegate: Rectangle {
            required property int index
            readonly property real spread: root.blur * (index + 1) / root.layers
            x: -spread / 2
            y: root.offsetY - spread / 2
            width: root.width + spread
            height: root.height + spread
            radius: root.cornerRadius + spread / 2
            color: "transparent"
            border.width: Math.max(1, root.blur / root.layers)
            border.color: Qt.rgba(root.color.r, root.color.g, root.color.b,
                                  root.color.a * 2.2 * (1 - (index + 0.5) / root.layers) / root.layers)
        }
    }
    Rectangle {
        y: root.offsetY
        width: root.width
        height: root.height
        radius: root.cornerRadius
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a * 0.9)
        visible: root.color.a > 0
    }
}
