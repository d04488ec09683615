import QtQuick
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Widgets

// One placeholder card of the loading grid, in one of four arrangements of bars and shapes.
Item {
    id: tile
    property string variant: "dashboard"
    // The desktop's wish for less motion: the card then stays still, with no sweep at all, and
    // turning it on while the sweep runs takes the band away at once.
    property bool reduceMotion: Motion.reduceMotion
    readonly property color base: TKPalette.secondaryBackground
    readonly property color ink: TKPalette.surface
    readonly property real w: width
    readonly property real h: height

    function inked(alpha) { return Theme.withAlpha(tile.ink, alpha) }

    // The sweep's band; where it starts and ends a pass, and between them the stretch of its left
    // edge over which any of the band, rotated about its centre, lies over the card.
    readonly property real bandWidth: Math.max(0.56 * tile.w, 90)
    readonly property real bandHeight: Math.max(1.8 * tile.h, 120)
    readonly property real bandTurn: 18
    readonly property real sweepPass: 1550
    readonly property real sweepFrom: -0.9 * tile.w
    readonly property real sweepTo: 1.15 * tile.w
    readonly property real sweepReach: {
        const turn = tile.bandTurn * Math.PI / 180
        return (tile.bandWidth * Math.cos(turn) + tile.bandHeight * Math.sin(turn) - tile.bandWidth) / 2
    }
    readonly property real sweepEnters:
        Math.min(Math.max(tile.sweepFrom, -tile.bandWidth - tile.sweepReach), tile.sweepTo)
    readonly property real sweepLeaves: Math.max(Math.min(tile.sweepTo, tile.w + tile.sweepReach), tile.sweepEnters)
    function sweepTime(from, to) {
        return tile.sweepTo > tile.sweepFrom ? Math.round(tile.sweepPass * (to - from) / (tile.sweepTo - tile.sweepFrom)) : 0
    }

    Rectangle {
        id: card
        anchors.fill: parent
        radius: 12
        clip: true
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: tile.inked(0.82) }
            GradientStop { position: 1; color: Theme.withAlpha(tile.base, 0.58) }
        }
        color: tile.base

        Loader {
            x: 12
            y: 12
            width: tile.w - 24
            height: tile.h - 24
            sourceComponent: tile.variant === "list" ? listContent
                           : tile.variant === "metric" ? metricContent
                           : tile.variant === "stack" ? stackContent
                           : dashboardContent
        }

        // The light sweep, once every 1.55 s from left of the card to beyond its right edge. For
        // part of each pass the band lies wholly outside the card, where the clip hides it: there it
        // waits on pauses instead of moving, so the window draws no frames that show nothing new
        // (a load that ends before the band reaches the card draws none for the sweep at all).
        Rectangle {
            id: sweep
            objectName: "gridSkeletonSweep"
            visible: !tile.reduceMotion
            width: tile.bandWidth
            height: tile.bandHeight
            x: tile.sweepFrom
            y: -0.35 * tile.h
            rotation: tile.bandTurn
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 0.4; color: Qt.rgba(1, 1, 1, 0.08) }
                GradientStop { position: 0.6; color: Qt.rgba(1, 1, 1, 0.045) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        SequentialAnimation {
            running: !tile.reduceMotion
            loops: Animation.Infinite
            // Back to the left where the pass ended on the card; a band that has left it waits
            // where it is (moving it there would draw a frame that shows nothing).
            PropertyAction {
                target: sweep
                property: "x"
                value: tile.sweepLeaves < tile.sweepTo ? tile.sweepLeaves : tile.sweepFrom
            }
            PauseAnimation { duration: tile.sweepTime(tile.sweepFrom, tile.sweepEnters) }
            NumberAnimation {
                target: sweep
                property: "x"
                from: tile.sweepEnters
                to: tile.sweepLeaves
                duration: tile.sweepTime(tile.sweepEnters, tile.sweepLeaves)
            }
            PauseAnimation { duration: tile.sweepTime(tile.sweepLeaves, tile.sweepTo) }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.color: Theme.withAlpha(TKPalette.border, 0.55)
        border.width: 1
    }

    Component {
        id: dashboardContent
        ColumnLayout {
            spacing: 8
            RowLayout {
                spacing: 8
                Rectangle { Layout.preferredWidth: 22; Layout.preferredHeight: 22; radius: 6; color: tile.inked(0.82) }
                Rectangle { Layout.preferredWidth: Math.min(0.36 * tile.w, 86); Layout.preferredHeight: 9; radius: 4; color: tile.inked(0.72) }
                Item { Layout.fillWidth: true }
                Rectangle { Layout.preferredWidth: 36; Layout.preferredHeight: 18; radius: 9; color: tile.inked(0.52) }
            }
            Item { Layout.fillHeight: true; Layout.minimumHeight: 8 }
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: [0.38, 0.64, 0.48, 0.82, 0.56]
                    delegate: Rectangle {
                        required property real modelData
                        required property int index
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignBottom
                        Layout.preferredHeight: Math.max(Math.max(tile.h - 74, 22) * modelData, 14)
                        radius: 4
                        color: index === 3 ? Qt.rgba(1, 1, 1, 0.1) : tile.inked(0.72)
                    }
                }
            }
        }
    }
    Component {
        id: listContent
        ColumnLayout {
            spacing: 8
            RowLayout {
                spacing: 8
                Rectangle { Layout.preferredWidth: 20; Layout.preferredHeight: 20; radius: 6; color: tile.inked(0.82) }
                Rectangle { Layout.preferredWidth: Math.min(0.48 * tile.w, 92); Layout.preferredHeight: 9; radius: 4; color: tile.inked(0.72) }
            }
            Item { Layout.fillHeight: true }
            Repeater {
                model: [0.62, 0.48, 0.56]
                delegate: RowLayout {
                    required property real modelData
                    required property int index
                    spacing: 8
                    Rectangle { Layout.preferredWidth: 8; Layout.preferredHeight: 8; radius: 4; color: index === 0 ? Qt.rgba(1, 1, 1, 0.12) : tile.inked(0.62) }
                    Rectangle { Layout.preferredWidth: Math.min(Math.max(tile.w * modelData, 36), 112); Layout.preferredHeight: 8; radius: 4; color: tile.inked(0.62) }
                }
            }
            Item { Layout.fillHeight: true }
        }
    }
    Component {
        id: metricContent
        ColumnLayout {
            spacing: 8
            RowLayout {
                Rectangle { Layout.preferredWidth: Math.min(0.42 * tile.w, 64); Layout.preferredHeight: 8; radius: 4; color: tile.inked(0.62) }
                Item { Layout.fillWidth: true }
                Rectangle { Layout.preferredWidth: 8; Layout.preferredHeight: 8; radius: 4; color: Qt.rgba(1, 1, 1, 0.14) }
            }
            Item { Layout.fillHeight: true }
            Rectangle { Layout.preferredWidth: Math.min(0.52 * tile.w, 78); Layout.preferredHeight: 24; radius: 6; color: tile.inked(0.88) }
            RowLayout {
                spacing: 6
                Rectangle { Layout.preferredWidth: Math.min(0.28 * tile.w, 44); Layout.preferredHeight: 7; radius: 4; color: tile.inked(0.58) }
                Rectangle { Layout.preferredWidth: Math.min(0.18 * tile.w, 28); Layout.preferredHeight: 7; radius: 4; color: tile.inked(0.44) }
            }
        }
    }
    Component {
        id: stackContent
        ColumnLayout {
            spacing: 8
            RowLayout {
                spacing: 8
                Repeater {
                    model: [0.62, 0.86, 0.62]
                    delegate: Rectangle {
                        required property real modelData
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                        radius: 5
                        color: tile.inked(modelData)
                    }
                }
            }
            Item { Layout.fillHeight: true }
            Rectangle { Layout.preferredWidth: Math.min(0.58 * tile.w, 96); Layout.preferredHeight: 9; radius: 4; color: tile.inked(0.68) }
            Rectangle { Layout.preferredWidth: Math.min(0.36 * tile.w, 58); Layout.preferredHeight: 8; radius: 4; color: tile.inked(0.46) }
        }
    }
}
