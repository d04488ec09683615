import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Shell

// The signed-in main view: the sidebar column and the detail column side by side, the job dock
// over them and the shortcuts overlay over everything; in a narrow window one stack of the same
// pages instead (no dock, no update pill).
Rectangle {
    id: content
    color: TKPalette.background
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
    onWidthChanged: reportWidth(width)
    Component.onCompleted: {
        reportWidth(width);
        Shell.main.viewShown();
        if (Shell.updater)
            Shell.updater.start();
    }
    Component.onDestruction: if (Shell.main) Shell.main.viewHidden()

    // While the arrival banner shows, the columns start below it: the page's title, toolbar and
    // toasts stay in view and usable.
    Loader {
        anchors.fill: parent
        anchors.topMargin: arrival.shown ? arrival.height : 0
        sourceComponent: Shell.main.compact ? compactLayout : splitLayout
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
                sourceComponent: Shell.main.hasWorld ? content.sidebar : noWorld
            }
            Loader {
                SplitView.fillWidth: true
                sourceComponent: Shell.main.selectedSceneId.length > 0 ? content.detail
                               : Shell.main.hasWorld ? noScenes : noWorld
            }
        }
    }
    Component {
        id: compactLayout
        CompactStack {
            sidebar: content.sidebar
            detail: content.detail
            jobPage: content.jobPage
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
    SidebarSheetPlaceholder {
        title: Shell.texts.newWorld
        shown: Shell.main.showingCreateWorld && content.createWorldSheet === null
        onDismissed: Shell.main.showingCreateWorld = false
    }

    ArrivalBanner {
        id: arrival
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
            anchors.fill: parent
            model: Shell.main.dock
            page: content.dockedPage
        }

    }

    // The shortcuts overlay lies above the dock and below the update pill.
    Loader {
        objectName: "shortcutsOverlayLayer"
        anchors.fill: parent
        active: Shell.navigation.showingShortcutsOverlay
        sourceComponent: ShortcutsOverlay {}
    }
    Item {
        objectName: "updatePillLayer"
        anchors.fill: parent
        visible: !Shell.main.compact
        UpdatePill {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
        }
    }
}
