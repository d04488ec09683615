import QtQuick
import Tarvik.Kit
import Tarvik.Scene

// What the medium job card and the job tile share: the job, its tap (pointer, Return or Space) and
// its menu (Open Job; "Schedule this" for a done job when the owner can schedule), the status
// colour and the pulse of the status dot. The pulse starts when the view is first shown with the
// job running; a job that starts running later keeps a steady dot until the view is made again.
// The pulse runs only while the dot can be seen: the card lies in the visible part of the page
// (`onScreen`, told by its holder), it and the dot are shown, and so is the window. At rest the dot
// is at full opacity.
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
    // The opacity the dot shows at.
    readonly property real pulseLevel: pulse.level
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

    // The fade of the status dot (drawn apart from the window while nothing else in it moves).
    DotPulse {
        id: pulse
        target: root.statusDot
        running: root.isPulsing && root.look.running && root.onScreen && root.statusDot !== null
                 && root.statusDot.visible && root.Window.visibility !== Window.Hidden
                 && root.Window.visibility !== Window.Minimized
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
