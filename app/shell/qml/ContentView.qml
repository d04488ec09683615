import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Shell

// The signed-in main view: the sidebar column and the detail column side by side, the job dock
// over them and the shortcuts overlay over everything.
Rectangle {
    id: content
    color: TKPalette.background
    property Component sidebar: SidebarPlaceholder {}
    property Component detail: DetailPlaceholder {}
    property Component dockedPage: DockedJobPlaceholder {}

    // The layout reports the window's width: the dock's form follows it.
    onWidthChanged: Shell.navigation.windowWidth = width
    Component.onCompleted: {
        Shell.navigation.windowWidth = width;
        if (Shell.updater)
            Shell.updater.start();
    }

    SplitView {
        id: split
        anchors.fill: parent
        orientation: Qt.Horizontal
        handle: Rectangle {
            implicitWidth: 1
            color: TKPalette.border
        }
        Loader {
            SplitView.preferredWidth: 280
            SplitView.minimumWidth: 220
            SplitView.maximumWidth: 420
            sourceComponent: content.sidebar
        }
        Loader {
            SplitView.fillWidth: true
            sourceComponent: content.detail
        }
    }

    JobDock {
        anchors.fill: parent
        model: Shell.main.dock
        page: content.dockedPage
    }

    UpdatePill {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
    }

    Loader {
        anchors.fill: parent
        active: Shell.navigation.showingShortcutsOverlay
        sourceComponent: ShortcutsOverlay {}
    }
}
