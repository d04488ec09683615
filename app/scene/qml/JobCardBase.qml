import QtQuick
import Tarvik.Kit
import Tarvik.Scene

// What the medium job card and the job tile share: the job, its tap (pointer, Return or Space) and
// its menu (Open Job; "Schedule this" for a done job when the owner can schedule), the status
// colour and the pulse of the status dot. The pulse starts when the view is first shown with the
// job running; a job that starts running later keeps a steady dot until the view is made again.
// Every step of the pulse redraws the window, so it runs only while the dot can be seen: the card lies in
// the visible part of the page (`onScreen`, told by its holder), it and the dot are shown, and so
// is the window. At rest the dot is at full opacity.
Item {
    id: root
    property jobCardLook look
    // Unix seconds the age is counted to (JobCardSource.now).
    property real now: 0
    // The owner can schedule a job: done jobs then offer "Schedule this".
    property bool canSchedule: false
    property real iconBarSize: 20

    signal tapped()
    signal scheduled()

    // Whether the card lies in the visible part of the page.
    property bool onScreen: true
    // The status dot the pulse fades (the card's own; null for none).
    property Item statusDot: null

    property bool isPulsing: false
    readonly property bool pulseRunning: pulse.running
    readonly property color statusColor: look.statusTone === 1 ? TKPalette.accent
                                       : look.statusTone === 2 ? TKPalette.failure
                                       : TKPalette.textTertiary
    readonly property string ageText: look.ageText(root.now)

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: look.title
    Keys.onReturnPressed: root.tapped()
    Keys.onEnterPressed: root.tapped()
    Keys.onSpacePressed: root.tapped()
    Keys.onMenuPressed: root.openMenu(root.width / 2, root.height / 2)

    // Made on the first right click: most cards never open their menu.
    property var menu: null
    function openMenu(x, y) {
        if (!root.menu)
            root.menu = menuComponent.createObject(root)
        root.menu.popup(root, x, y)
    }

    Component.onCompleted: if (root.look.running) root.isPulsing = true

    // The fade is stepped by a timer, not once a frame: every step redraws the window, where an
    // animation would ask for a frame as often as the display takes one. The timer looks 20 times a
    // second; the dot takes the opacity of a look unless the change since the one shown, with the
    // next look's, stays within the step it would make at the middle of a fade, where the ease is
    // fastest (0.06). There every look is drawn, as before; towards the ends, where the ease slows,
    // the looks in between each change the dot by a fraction of that and are drawn as one step of
    // that size at most. The turn at either end is always drawn. About a third fewer frames, and no
    // step larger than the largest before.
    readonly property real pulseStep: 0.06
    Timer {
        id: pulse
        interval: 50
        repeat: true
        running: root.isPulsing && root.look.running && root.onScreen && root.statusDot !== null
                 && root.statusDot.visible && root.Window.visibility !== Window.Hidden
                 && root.Window.visibility !== Window.Minimized
        property real startedAt: 0
        property real lastLook: 1
        // Stopped part way, the dot is put back at rest.
        onRunningChanged: {
            if (running) {
                startedAt = Date.now()
                lastLook = 1
            } else if (root.statusDot) {
                root.statusDot.opacity = 1
            }
        }
        // One second down to 0.4 and one back up, eased in and out.
        onTriggered: {
            const phase = ((Date.now() - startedAt) % 2000) / 1000
            const u = phase < 1 ? phase : 2 - phase
            const eased = u < 0.5 ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u)
            const opacity = 1 - 0.6 * eased
            const shown = root.statusDot.opacity
            const sinceLook = Math.abs(opacity - lastLook)
            lastLook = opacity
            // The look nearest a turn lies within a few thousandths of its end.
            const atEnd = (opacity > 0.995 && shown < 0.995) || (opacity < 0.405 && shown > 0.405)
            if (atEnd || Math.abs(opacity - shown) + sinceLook > root.pulseStep)
                root.statusDot.opacity = opacity
        }
    }

    TapHandler {
        onTapped: root.tapped()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => root.openMenu(point.position.x, point.position.y)
    }

    Component {
        id: menuComponent
        JobCardMenu {
            offersSchedule: root.canSchedule && root.look.done
            onOpenRequested: root.tapped()
            onScheduleRequested: root.scheduled()
        }
    }

    Rectangle {
        visible: root.activeFocus
        anchors.fill: parent
        anchors.margins: -2
        z: 10
        radius: 14
        color: "transparent"
        border.width: 2
        border.color: TKPalette.accent
    }
}
