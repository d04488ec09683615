import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Shell

// The main view of a narrow window: one stack of pages with the world's scene list at its root
// (or the no-world placeholder), then the scene pages and job pages of the compact path, and a back
// row over every page but the root. The stack follows Shell.main's compact path; back pops it.
// `sidebar` and `detail` are the places of the window's kept pages (a scene's gets its sceneId).
Item {
    id: compact
    property Component sidebar
    property Component detail
    property Component jobPage
    // A schedule's page (null: the program's own, made for each showing).
    property Component scheduledPage: null
    property Component noWorldPage

    // Keys of the pages on the stack above its root, bottom first.
    property var shownKeys: []

    // The first showing builds the stack without animating.
    property bool built: false

    function sync() {
        // The window is leaving this layout: the path is handed to the split layout, and the
        // pages stay where they are until they are moved there.
        if (!Shell.main.compact)
            return;
        if (stack.depth === 0) { // the stack's root is not placed yet
            Qt.callLater(compact.sync);
            return;
        }
        const animate = compact.built;
        compact.built = true;
        // A copy: a list read from a property keeps reading that property.
        const keys = Array.from(compact.pathKeys);
        let keep = 0;
        while (keep < keys.length && keep < compact.shownKeys.length && compact.shows(keep, keys[keep]))
            ++keep;
        const popping = compact.shownKeys.length > keep;
        const pushing = keys.length > keep;
        // The pages popped really go, now: a popped page is kept by the stack until a later
        // transition, and its sheets would stay open over the page that replaced it.
        for (let i = stack.depth - 1; i > keep; --i) {
            const popped = stack.get(i, StackView.DontLoad);
            if (popped)
                popped.leave();
        }
        if (popping)
            stack.pop(stack.get(keep, StackView.ForceLoad), pushing || !animate ? StackView.Immediate : StackView.PopTransition);
        for (let i = keep; i < keys.length; ++i) {
            const last = i === keys.length - 1;
            stack.push(page, {pageKey: keys[i], route: Shell.main.compactPage(i)},
                       last && !popping && animate ? StackView.PushTransition : StackView.Immediate);
        }
        compact.shownKeys = keys;
    }
    // Whether the page at `index` above the root is the page of `key`: the one pushed for it, or a
    // new job's page that has made that job since (its route names the job now).
    function shows(index, key) {
        if (compact.shownKeys[index] === key)
            return true;
        const shown = stack.get(index + 1, StackView.DontLoad);
        if (!shown || shown.madeKey !== key)
            return false;
        shown.pageKey = key;
        shown.route = Shell.main.compactPage(index);
        return true;
    }
    Component.onCompleted: compact.sync()
    readonly property var pathKeys: Shell.main.compactPageKeys
    onPathKeysChanged: compact.sync()

    Rectangle {
        id: backRow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: visible ? 44 : 0
        visible: compact.shownKeys.length > 0
        color: TKPalette.background
        AbstractButton {
            id: back
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            height: 36
            width: Math.min(implicitWidth, backRow.width - 8)
            focusPolicy: Qt.StrongFocus
            // The page it goes back to: the world's list, or the scene under this page.
            readonly property var below: compact.shownKeys.length > 1 ? Shell.main.compactPage(compact.shownKeys.length - 2) : null
            text: below ? (below.sceneName !== undefined && below.sceneName.length > 0 ? below.sceneName : qsTr("Back"))
                        : (Shell.main.selectedWorldName.length > 0 ? Shell.main.selectedWorldName : qsTr("Back"))
            Accessible.name: qsTr("Back to %1").arg(text)
            onClicked: Shell.main.popCompact()
            contentItem: Row {
                spacing: 2
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.left"
                    size: 20
                    color: TKPalette.accent
                    opacity: back.down ? 0.6 : 1
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, backRow.width - 48)
                    text: back.text
                    elide: Text.ElideRight
                    font.pixelSize: 15
                    color: TKPalette.accent
                    opacity: back.down ? 0.6 : 1
                }
            }
            background: Rectangle {
                radius: 8
                color: "transparent"
                border.width: back.visualFocus ? 2 : 0
                border.color: TKPalette.accent
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: TKPalette.border
        }
    }

    StackView {
        id: stack
        anchors.top: backRow.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        initialItem: Loader {
            sourceComponent: Shell.main.hasWorld ? compact.sidebar : compact.noWorldPage
        }
    }

    Component {
        id: page
        Loader {
            id: pageLoader
            property string pageKey
            property var route: ({})
            // The key of the job this page shows now (a new job's page, once it made its job).
            // The page itself: the loaded one, or the one a slot shows.
            readonly property var shown: pageLoader.item && pageLoader.item.page !== undefined ? pageLoader.item.page : pageLoader.item
            readonly property string madeKey: pageLoader.route.kind === "job" && pageLoader.shown
                                              && pageLoader.shown.model && pageLoader.shown.model.jobId
                                              ? "job:" + pageLoader.route.sceneId + "/" + pageLoader.shown.model.jobId : ""
            sourceComponent: pageLoader.route.kind === "scene" ? compact.detail
                           : pageLoader.route.kind === "list" ? emptyPage
                           : pageLoader.route.kind === "scheduled" && Shell.scheduledJobPage ? (compact.scheduledPage ?? Shell.scheduledJobPage)
                           : compact.jobPage
            // The page knows its own scene (and job); a scene page opens its jobs in the stack.
            onLoaded: {
                if (item.sceneId !== undefined)
                    item.sceneId = pageLoader.route.sceneId;
                if (item.jobId !== undefined)
                    item.jobId = pageLoader.route.jobId;
                if (item.scheduled !== undefined)
                    item.scheduled = pageLoader.route.kind === "scheduled";
                if (item.docksJobs !== undefined)
                    item.docksJobs = false;
            }
            // A scheduled-job page that deleted its job goes back.
            Connections {
                target: pageLoader.shown
                ignoreUnknownSignals: true
                function onDismissed() { Shell.main.popCompact() }
            }
            // Popped: the window's page shown here goes (a job page goes with this loader).
            function leave() {
                if (pageLoader.item && pageLoader.item.leave !== undefined)
                    pageLoader.item.leave();
            }
            // A scene page shown makes its scene the selected one.
            StackView.onActivated: if (pageLoader.route.kind === "scene") Shell.main.adoptPushedScene(pageLoader.route.sceneId)
        }
    }
    Component {
        id: emptyPage
        Rectangle {
            color: TKPalette.background
        }
    }
}
