import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Shell

// The application's window: the toolbar row, the in-window menu bar built from the shortcut
// table, and the root view.
ApplicationWindow {
    id: window
    width: Shell.windowSizeAtStart.width
    height: Shell.windowSizeAtStart.height
    visible: true
    title: "Tarvik"
    color: TKPalette.background
    // What the detail column shows for the selected scene; the program sets it (the shell does not
    // know the scene page). Null: a placeholder.
    property Component detailPage: null
    // The job page in the dock and in the compact stack (null: placeholders).
    property Component dockedJobPage: null
    property Component jobPage: null
    // Where a sheet docked at the trailing edge starts (in window coordinates): below the arrival
    // banner while it shows, so the banner stays usable over it.
    property real dockedSheetTopInset: 0

    menuBar: ShellMenuBar {
        window: window
    }
    header: ShellToolBar {
        title: window.title
    }

    // The Basic style's controls (menus above all) in the window's appearance.
    TKWindowPalette {
        target: window
    }
    // Tab and Shift+Tab move between fields, in text areas too.
    TabFocus {
        window: window
    }

    ShortcutBindings {}
    // Quit works from anywhere in the program, a sheet or menu open included.
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }

    Connections {
        target: Shell.main
        function onCloseWindowRequested() {
            window.close();
        }
    }

    // The root view: the one the start made ahead of the window while the GL driver loaded (see
    // ShellApplication), or else one of the window's own.
    Item {
        id: rootViewPlace
        anchors.fill: parent
        Component {
            id: ownRootView
            RootView {
                anchors.fill: parent
                detailPage: window.detailPage
                dockedJobPage: window.dockedJobPage
                jobPage: window.jobPage
            }
        }
        Component.onCompleted: {
            const ahead = Shell.placeRootView(rootViewPlace);
            if (ahead) {
                ahead.anchors.fill = rootViewPlace;
                ahead.detailPage = Qt.binding(() => window.detailPage);
                ahead.dockedJobPage = Qt.binding(() => window.dockedJobPage);
                ahead.jobPage = Qt.binding(() => window.jobPage);
            } else {
                ownRootView.createObject(rootViewPlace);
            }
        }
    }
}
