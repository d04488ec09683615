import QtQuick
import Tarvik.Kit
import Tarvik.Shell

// The docked job: a 460-wide rail along the trailing edge in a wide window, else a card near the
// top over a dimmed backdrop. The job page goes in `page` (it gets `jobId`, `sceneId`, `expanded`
// and the dock itself); until that page exists, a placeholder stands in. The dock slides in from
// the trailing edge, and a closed rail slides out to it; a closed card leaves by its exit effect.
Item {
    id: dock
    required property var model
    property Component page: DockedJobPlaceholder {}
    // Where the rail starts (what lies over the window's top, the arrival banner, stays clear).
    property real railTopInset: 0
    // The model goes before the window when the application quits: read it through these.
    readonly property bool live: model !== null && model !== undefined
    readonly property bool expanded: live && model.expanded
    readonly property bool exiting: live && model.exiting

    readonly property bool shown: live && model.shown
    visible: present

    // Whether the layer holds its content: from the moment the dock is shown until it has slid out.
    property bool present: false
    // The content's distance from its place, towards the trailing edge.
    property real slide: 0
    // Set by the rail's close: the next removal slides out instead of going at once.
    property bool slidingOut: false
    onShownChanged: dock.follow()
    function follow() {
        if (dock.shown) {
            if (!dock.present)
                dock.slide = dock.width;
            dock.present = true;
            dock.slidingOut = false;
            slideSpring.run(0);
        } else if (dock.slidingOut) {
            slideSpring.run(dock.width);
        } else {
            slideSpring.stop();
            dock.present = false;
            dock.slide = 0;
            pageLoader.rebuild();
        }
    }
    Connections {
        target: dock.live ? dock.model : null
        function onRailClosing() { dock.slidingOut = true }
    }
    // The dock's spring (response 0.34 s, damping fraction 0.84), run frame by frame from where
    // the content is, at rest, to `target`.
    FrameAnimation {
        id: slideSpring
        readonly property real omega: 2 * Math.PI / 0.34
        readonly property real decay: 0.84 * omega
        readonly property real omegaDamped: omega * Math.sqrt(1 - 0.84 * 0.84)
        property real from: 0
        property real target: 0
        property real elapsed: 0
        function run(to) {
            from = dock.slide;
            target = to;
            elapsed = 0;
            if (Math.abs(from - to) < 0.5)
                finish();
            else
                restart();
        }
        function finish() {
            stop();
            dock.slide = target;
            if (dock.slidingOut && !dock.shown) {
                dock.slidingOut = false;
                dock.present = false;
                dock.slide = 0;
                pageLoader.rebuild();
            }
        }
        onTriggered: {
            // A frame that took long (the page being made, a busy machine) moves the spring on by
            // a thirtieth of a second at most, so the slide is seen instead of a jump to its end.
            elapsed += Math.min(frameTime, 1 / 30);
            const left = Math.exp(-decay * elapsed)
                       * (Math.cos(omegaDamped * elapsed) + decay / omegaDamped * Math.sin(omegaDamped * elapsed));
            dock.slide = target + (from - target) * left;
            if (Math.abs(dock.slide - target) < 0.5 && elapsed > 0.1)
                finish();
        }
    }

    // Escape with any modifiers closes the card, whichever control has the focus; the rail stays.
    EscapeMonitor {
        active: dock.visible && dock.expanded
        onActivated: dock.model.closeDockedJob()
    }

    // The frame springs between rail and card; a resize of the window it just follows. The form it
    // shows changes after the spring is switched on, so that the change is the one animated. A dock
    // that is not there (no docked job: the window growing past the rail's width at start, a scene
    // change that undocks) takes its new form at once, where a spring would draw frames of nothing.
    property bool springing: false
    property bool frameExpanded: false
    Component.onCompleted: {
        dock.frameExpanded = dock.expanded;
        dock.present = dock.shown;
    }
    onExpandedChanged: {
        if (dock.present || (dock.live && dock.model.shown)) {
            dock.springing = true
            springTimer.restart()
        }
        dock.frameExpanded = dock.expanded
    }
    Timer {
        id: springTimer
        interval: 700
        onTriggered: dock.springing = false
    }

    Item {
        id: content
        objectName: "jobDock.content"
        anchors.fill: parent
        transform: Translate { x: dock.slide }

        Rectangle {
            id: backdrop
            anchors.fill: parent
            color: "black"
            opacity: dock.live ? dock.model.backdropOpacity : 0
            Behavior on opacity {
                enabled: dock.present
                NumberAnimation {
                    duration: 190
                    easing.type: Easing.InQuad
                }
            }
            MouseArea {
                anchors.fill: parent
                enabled: dock.expanded
                onClicked: dock.model.closeDockedJob()
            }
        }

        Rectangle {
            id: frame
            objectName: "jobDock.frame"
            readonly property real cardWidth: dock.width * 0.9
            readonly property real cardHeight: dock.height * 0.94
            x: dock.frameExpanded ? (dock.width - cardWidth) / 2 : dock.width - width
            y: dock.frameExpanded ? dock.height * 0.03 : dock.railTopInset
            width: dock.frameExpanded ? cardWidth : 460
            height: dock.frameExpanded ? cardHeight : dock.height - dock.railTopInset
            radius: dock.frameExpanded ? 20 : 0
            clip: true
            color: pageColour.color
            scale: dock.exiting ? 0.94 : 1
            opacity: dock.exiting ? 0 : 1

            Behavior on x {
                enabled: dock.springing
                SpringAnimation {
                    spring: 5
                    damping: 0.84
                }
            }
            Behavior on width {
                enabled: dock.springing
                SpringAnimation {
                    spring: 5
                    damping: 0.84
                }
            }
            Behavior on height {
                enabled: dock.springing
                SpringAnimation {
                    spring: 5
                    damping: 0.84
                }
            }
            Behavior on scale {
                NumberAnimation {
                    duration: 190
                    easing.type: Easing.InQuad
                }
            }
            Behavior on opacity {
                NumberAnimation {
                    duration: 190
                    easing.type: Easing.InQuad
                }
            }

            AppearanceColor {
                id: pageColour
                kind: AppearanceColor.Pair
                hex: "EAE5DA"
                darkHex: "17150F"
            }
            AppearanceColor {
                id: dividerColour
                kind: AppearanceColor.Pair
                hex: "DBD5C8"
                darkHex: "302D27"
            }

            Loader {
                id: pageLoader
                anchors.fill: parent
                anchors.bottomMargin: dock.expanded ? 0 : 10
                // A new docking (or another job) builds a new page; a change of form keeps it. A docking
                // changes the identity more than once in one go (the job, then the generation): the
                // page is built once, for the last, so that a new job's first message, which exactly one
                // page takes, goes to the page that stays.
                property string identity: dock.live ? dock.model.pageIdentity : ""
                property string builtIdentity: ""
                function rebuild() {
                    if (builtIdentity === identity || (identity === "" && dock.present))
                        return; // a rail sliding out keeps its page until it has gone
                    builtIdentity = identity;
                    sourceComponent = null;
                    if (identity !== "")
                        sourceComponent = dock.page;
                }
                onIdentityChanged: Qt.callLater(pageLoader.rebuild)
                Component.onCompleted: pageLoader.rebuild()
                onLoaded: {
                    item.dock = Qt.binding(() => dock.model);
                }
            }
            Rectangle {
                visible: !dock.expanded
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: 1
                color: dividerColour.color
            }
        }
    }
}
