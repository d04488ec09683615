import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Shell

// The signed-in main view: the sidebar column and the detail column side by side, the job dock
// over them and the shortcuts overlay over everything; in a narrow window one stack of the same
// pages instead (no dock, no update pill).
// It paints no background of its own: the window is cleared to the same colour before each frame,
// and a fill over the whole window would be drawn in every frame again, under everything.
Item {
    id: content
    // The sidebar over the store; the placeholder where no store runs.
    property Component sidebar: Shell.sidebar ? storeSidebar : placeholderSidebar
    Component {
        id: storeSidebar
        Sidebar {
            sidebar: Shell.sidebar
            sceneSettings: Shell.sceneSettings
            createSceneSheet: Shell.createSceneSheet
            editSceneSheet: Shell.editSceneSheet
            profileSheet: Shell.profileSheet
            createWorldSheet: Shell.createWorldSheet
            moveSceneSheet: Shell.moveSceneSheet
            worldPickerSheet: Shell.worldPickerSheet
            worldSettingsSheet: Shell.worldSettingsSheet
        }
    }
    Component {
        id: placeholderSidebar
        SidebarPlaceholder {}
    }
    property Component detail: DetailPlaceholder {}
    property Component dockedPage: DockedJobPlaceholder {}
    // A job page of the compact stack (its sceneId, jobId and scheduled are set).
    property Component jobPage: JobPagePlaceholder {}
    // The sheet that creates a world (property shown, signals dismissed and created(worldId));
    // null: a placeholder card says it is not available.
    property Component createWorldSheet: Shell.createWorldSheet

    // The layout reports the window's width: the dock's form follows it. A width of 0 or less (a
    // window not laid out yet, or hidden) is no measurement and is ignored.
    function reportWidth(w) {
        if (w > 0)
            Shell.navigation.windowWidth = w;
    }
    // The layout takes the window's width once it is the layout of that width: a width that makes
    // the window change layout never reaches the layout that goes, whose pages would be laid out at
    // it on their way to the next one.
    property real layoutWidth: 0
    onWidthChanged: {
        reportWidth(width);
        content.layoutWidth = width;
    }
    // The layout is made once the view has said it is shown: the model has then restored the
    // selected world and scene, and the layout's width is the view's. Made before, its columns
    // would be made for no world at no width, then made again for the restored selection.
    property bool selectionRestored: false
    Component.onCompleted: {
        reportWidth(width);
        content.layoutWidth = width;
        Shell.main.viewShown();
        content.compactLayoutShown = Shell.main.compact;
        content.selectionRestored = true;
        if (Shell.updater)
            Shell.updater.start();
    }
    Component.onDestruction: if (Shell.main) Shell.main.viewHidden()

    // The pages both layouts show, kept across a change of layout (see PageShelf).
    PageShelf {
        id: pageShelf
        anchors.fill: layout
        sidebar: content.sidebar
        scenePage: content.detail
        jobPage: content.dockedPage
        scheduledPage: Shell.scheduledJobPage
        layoutChanging: () => Shell.main.compact !== content.compactLayoutShown
    }
    Component {
        id: sidebarSlot
        PageSlot {
            shelf: pageShelf
            kind: "sidebar"
        }
    }
    // A scene page of the compact stack (the stack sets its sceneId).
    Component {
        id: sceneSlot
        PageSlot {
            shelf: pageShelf
        }
    }
    // The docked job's page (the dock sets `dock`): the page of the job on the stack before a
    // change of layout comes here, and goes to the stack after the next one.
    Component {
        id: dockedSlot
        PageSlot {
            id: docked
            shelf: pageShelf
            kind: "job"
            component: content.dockedPage
            property var dock: null
            onDockChanged: {
                if (docked.dock && docked.jobId.length === 0) {
                    docked.sceneId = docked.dock.sceneId;
                    docked.jobId = docked.dock.jobId;
                }
                docked.hostPage();
            }
            onPageChanged: docked.hostPage()
            function hostPage() {
                if (docked.page && docked.page.dock !== undefined)
                    docked.page.dock = Qt.binding(() => docked.dock);
            }
        }
    }
    // A job's page of the compact stack (the stack sets its sceneId and jobId).
    Component {
        id: stackJobSlot
        PageSlot {
            id: stacked
            shelf: pageShelf
            kind: "job"
            component: content.jobPage
            onPageChanged: {
                const page = stacked.page;
                if (!page)
                    return;
                if (page.dock !== undefined)
                    page.dock = null;
                if (page.kind !== undefined)
                    page.kind = "stack";
                if (page.closer !== undefined)
                    page.closer = Shell.main;
                if (page.sceneId !== undefined && page.sceneId.length === 0)
                    page.sceneId = stacked.sceneId;
                if (page.jobId !== undefined && page.jobId.length === 0)
                    page.jobId = stacked.jobId;
            }
        }
    }
    // A schedule's page, over the split layout's scene page or on the compact stack (its host sets
    // its sceneId and jobId).
    Component {
        id: scheduledSlot
        PageSlot {
            shelf: pageShelf
            kind: "scheduled"
        }
    }

    // The layout the window shows: the one of the start (its binding ends once the view is made),
    // then the handler below sets it. A change of layout parks the pages first, so the layout that
    // goes takes none of them with it and the next one places the same pages.
    property bool compactLayoutShown: Shell.main.compact
    Connections {
        target: Shell.main
        function onCompactChanged() {
            if (content.compactLayoutShown === Shell.main.compact)
                return;
            pageShelf.park();
            content.compactLayoutShown = Shell.main.compact;
            pageShelf.sweepSoon();
        }
    }

    // While the arrival banner shows, the columns start below it: the page's title, toolbar and
    // toasts stay in view and usable.
    Loader {
        id: layout
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: content.layoutWidth
        anchors.topMargin: arrival.shown ? arrival.height : 0
        active: content.selectionRestored
        sourceComponent: content.compactLayoutShown ? compactLayout : splitLayout
        Behavior on anchors.topMargin { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
    }

    Component {
        id: splitLayout
        SplitView {
            id: split
            orientation: Qt.Horizontal
            handle: Rectangle {
                implicitWidth: 1
                color: TKPalette.border
            }
            Loader {
                visible: !Shell.main.sidebarHidden
                SplitView.preferredWidth: 320
                SplitView.minimumWidth: 280
                SplitView.maximumWidth: 420
                sourceComponent: Shell.main.hasWorld ? sidebarSlot : noWorld
            }
            // The selected scene's page follows the selection; without one, the column's
            // placeholder.
            Item {
                SplitView.fillWidth: true
                PageSlot {
                    anchors.fill: parent
                    shelf: pageShelf
                    sceneId: Shell.main.selectedSceneId
                    follows: true
                }
                Loader {
                    anchors.fill: parent
                    active: Shell.main.selectedSceneId.length === 0
                    sourceComponent: Shell.main.hasWorld ? noScenes : noWorld
                }
                // A page the scene page opened over itself (a schedule's runs); the scene page
                // stays beneath it, as it was.
                SplitDetailPage {
                    anchors.fill: parent
                    page: Shell.main.splitDetailPage
                    slot: scheduledSlot
                }
            }
        }
    }
    Component {
        id: compactLayout
        CompactStack {
            sidebar: sidebarSlot
            detail: sceneSlot
            jobPage: stackJobSlot
            scheduledPage: scheduledSlot
            noWorldPage: noWorld
        }
    }

    Component {
        id: noWorld
        NoWorldPlaceholder {}
    }
    Component {
        id: noScenes
        NoScenesPlaceholder {}
    }

    // The New World sheet of the no-world page; the new world is then selected.
    SheetLoader {
        id: createWorld
        wanted: Shell.main.showingCreateWorld
        sourceComponent: content.createWorldSheet
        Binding {
            target: createWorld.item
            when: createWorld.ready
            property: "shown"
            value: Shell.main.showingCreateWorld
        }
        Connections {
            target: createWorld.item
            ignoreUnknownSignals: true
            function onDismissed() { Shell.main.showingCreateWorld = false }
            function onCreated(worldId) { Shell.main.selectWorld(worldId) }
        }
    }
    PlaceholderSheetLoader {
        title: Shell.texts.newWorld
        shown: Shell.main.showingCreateWorld && content.createWorldSheet === null
        onDismissed: Shell.main.showingCreateWorld = false
    }

    // Over the docked job's rail, which would otherwise cover the card's buttons at the trailing
    // edge; the shortcuts overlay and the update pill stay above it. The docked job's card, over its
    // dimmed backdrop, covers the banner as a sheet covers the page.
    ArrivalBanner {
        id: arrival
        z: jobDock.present && jobDock.frameExpanded ? 0 : 1
        // What is docked at the trailing edge (the job's rail, a cell's sheet) starts below it.
        readonly property real bottomInWindow: arrival.shown ? arrival.mapToItem(null, 0, arrival.height).y : 0
        Binding {
            target: content.Window.window
            when: content.Window.window !== null && content.Window.window.dockedSheetTopInset !== undefined
            property: "dockedSheetTopInset"
            value: arrival.bottomInWindow
        }
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        banner: Shell.main.arrivals
    }

    // The split layout's own chrome.
    Item {
        anchors.fill: parent
        visible: !Shell.main.compact
        JobDock {
            id: jobDock
            anchors.fill: parent
            railTopInset: arrival.shown ? arrival.height : 0
            model: Shell.main.dock
            page: dockedSlot
        }

    }

    // The shortcuts overlay lies above the dock and below the update pill.
    Loader {
        objectName: "shortcutsOverlayLayer"
        z: 1
        anchors.fill: parent
        active: Shell.navigation.showingShortcutsOverlay
        sourceComponent: ShortcutsOverlay {}
    }
    Item {
        objectName: "updatePillLayer"
        z: 1
        anchors.fill: parent
        visible: !Shell.main.compact
        UpdatePill {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
        }
    }
}
