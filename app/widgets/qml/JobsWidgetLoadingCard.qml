import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A skeleton job card while jobs load: bars in one of three shapes, and a pale band sweeping across
// once the card has shown for a moment (never when the desktop asks for less motion).
Rectangle {
    id: root
    property int variant: 0
    property bool reduceMotion: Motion.reduceMotion
    // How long the card shows still before the band sweeps, in ms.
    property int sweepDelay: 700

    readonly property int shape: ((root.variant % 3) + 3) % 3
    readonly property var titleWidths: [[112, 78], [136, 58], [98, 92]][root.shape]
    readonly property var bodyWidths: [[154, 132, 104], [168, 122, 146], [138, 158, 88]][root.shape]
    readonly property color bar: TKPalette.surface

    height: 200
    radius: 12
    color: TKPalette.secondaryBackground
    border.width: 1
    border.color: Theme.withAlpha(TKPalette.border, 0.45)
    clip: true

    Column {
        x: 12
        y: 12
        width: parent.width - 24
        height: parent.height - 24
        spacing: 8

        Item {
            width: parent.width
            height: 20
            Row {
                spacing: -7
                anchors.verticalCenter: parent.verticalCenter
                Rectangle { width: 20; height: 20; radius: 10; color: Theme.withAlpha(root.bar, 0.78) }
                Rectangle { width: 20; height: 20; radius: 10; color: Theme.withAlpha("#FFFFFF", 0.12) }
            }
            Rectangle {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: chip.implicitWidth + 12
                height: chip.implicitHeight + 8
                radius: height / 2
                color: Theme.withAlpha(root.bar, 0.32)
                Row {
                    id: chip
                    anchors.centerIn: parent
                    spacing: 4
                    Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 6; height: 6; radius: 3; color: Theme.withAlpha(root.bar, 0.74) }
                    Rectangle { width: 42; height: 12; radius: 6; color: Theme.withAlpha(root.bar, 0.58) }
                }
            }
        }
        Rectangle { width: root.titleWidths[0]; height: 13; radius: 5; color: Theme.withAlpha(root.bar, 0.82) }
        Rectangle { width: root.titleWidths[1]; height: 13; radius: 5; color: Theme.withAlpha(root.bar, 0.68) }
        Column {
            topPadding: 2
            spacing: 7
            Repeater {
                model: root.bodyWidths
                Rectangle {
                    required property var modelData
                    width: modelData
                    height: 9
                    radius: 4
                    color: Theme.withAlpha(root.bar, 0.5)
                }
            }
        }
    }
    Row {
        x: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        spacing: 4
        Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 14; height: 10; radius: 3; color: Theme.withAlpha(root.bar, 0.62) }
        Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 24; height: 9; radius: 4; color: Theme.withAlpha(root.bar, 0.48) }
        WText {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("·")
            font.pixelSize: WidgetStyle.caption2
            color: Theme.withAlpha(TKPalette.textTertiary, 0.35)
        }
        Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 44; height: 9; radius: 4; color: Theme.withAlpha(root.bar, 0.42) }
    }

    // The sweep: a pale band at 18° that slides across and starts again, for as long as it shows.
    // It sets off once the card has shown for a while: most loads are over before that, and a card
    // that stays still draws no frames. The wait is a quiet one: a Timer's, ending as the load's
    // answer takes the card away, would have the window draw a frame after the answer's own.
    QuietTimer {
        interval: root.sweepDelay
        running: band.visible && !band.sweeping
        onTriggered: band.sweeping = true
    }
    Rectangle {
        id: band
        objectName: "loadingCardSweep"
        property bool sweeping: root.sweepDelay <= 0
        visible: !root.reduceMotion
        width: 120
        height: 340
        y: (root.height - height) / 2 - 34
        rotation: 18
        property real offset: -190
        x: (root.width - width) / 2 + offset
        gradient: Gradient {
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 0.333; color: Qt.rgba(1, 1, 1, 0.075) }
            GradientStop { position: 0.667; color: Qt.rgba(1, 1, 1, 0.045) }
            GradientStop { position: 1.0; color: "transparent" }
        }
        NumberAnimation on offset {
            running: band.visible && band.sweeping
            from: -190
            to: 170
            duration: 1450
            loops: Animation.Infinite
        }
    }
}
