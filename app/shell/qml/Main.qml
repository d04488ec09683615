import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Shell

// The application's window: the toolbar row, the in-window menu bar built from the shortcut
// table, and the root view.
ApplicationWindow {
    id: window
    width: 1200
    height: 800
    visible: true
    title: "Tarvik"
    color: TKPalette.background

    menuBar: ShellMenuBar {
        window: window
    }
    header: ShellToolBar {
        title: window.title
    }

    ShortcutBindings {}

    Connections {
        target: Shell.main
        function onCloseWindowRequested() {
            window.close();
        }
    }

    RootView {
        anchors.fill: parent
    }
}
