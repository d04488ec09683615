import QtQuick
import Tarvik.Widgets

// The cover over a loading page: the page colour, a soft band sweeping across it and a breathing dot.
Item {
    id: root
    clip: true
    readonly property real span: Math.max(width, height)

    Rectangle {
        anchors.fill: parent
        color: WebStyle.pageBackground
    }

    // Qt Quick 6.4 has no blur or blend modes here: a wide, soft gradient band stands in for both.
    Rectangle {
        id: band
        width: root.span * 0.7
        height: root.height * 1.6
        anchors.verticalCenter: parent.verticalCenter
        x: (root.width - width) / 2 - root.span
        rotation: 20
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 0.35; color: Qt.rgba(1, 1, 1, 0.02) }
            GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.1) }
            GradientStop { position: 0.65; color: Qt.rgba(1, 1, 1, 0.02) }
            GradientStop { position: 1.0; color: "transparent" }
        }
        NumberAnimation on x {
            from: (root.width - band.width) / 2 - root.span
            to: (root.width - band.width) / 2 + root.span
            duration: 1500
            easing.type: Easing.InOutQuad
            loops: Animation.Infinite
            running: root.visible
        }
    }

    Rectangle {
        id: dot
        objectName: "webLoadingDot"
        width: 6
        height: 6
        radius: 3
        anchors.centerIn: parent
        color: Qt.rgba(WebStyle.tertiaryText.r, WebStyle.tertiaryText.g, WebStyle.tertiaryText.b, 0.5)
        scale: 0.7
        opacity: 0.4
        SequentialAnimation on scale {
            running: root.visible
            loops: Animation.Infinite
            NumberAnimation { from: 0.7; to: 1.0; duration: 900; easing.type: Easing.InOutQuad }
            NumberAnimation { from: 1.0; to: 0.7; duration: 900; easing.type: Easing.InOutQuad }
        }
        SequentialAnimation on opacity {
            running: root.visible
            loops: Animation.Infinite
            NumberAnimation { from: 0.4; to: 0.9; duration: 900; easing.type: Easing.InOutQuad }
            NumberAnimation { from: 0.9; to: 0.4; duration: 900; easing.type: Easing.InOutQuad }
        }
    }
}
