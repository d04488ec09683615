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
    // What the detail column shows for the selected scene; the program sets it (the shell does not
    // know the scene page). Null: a placeholder.
    property Component detailPage: null
    // The job page in the dock and in the compact stack (null: placeholders).
    property Component dockedJobPage: null
    property Component jobPage: null

    menuBar: ShellMenuBar {
        window: window
    }
    header: ShellToolBar {
        title: window.title
    }

    // The Basic style's controls (menus above all) in the window's appearance: its own palette is
    // a light one whatever the theme.
    palette.window: TKPalette.surface
    palette.windowText: TKPalette.textPrimary
    palette.base: TKPalette.surface
    palette.text: TKPalette.textPrimary
    palette.button: TKPalette.secondaryBackground
    palette.buttonText: TKPalette.textPrimary
    palette.brightText: TKPalette.textPrimary
    palette.highlight: TKPalette.accent
    palette.highlightedText: "white"
    palette.light: Theme.withAlpha(TKPalette.accent, 0.18)
    palette.midlight: Theme.withAlpha(TKPalette.accent, 0.28)
    palette.mid: TKPalette.border
    palette.dark: TKPalette.border
    palette.placeholderText: TKPalette.textTertiary
    palette.toolTipBase: TKPalette.surface
    palette.toolTipText: TKPalette.textPrimary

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

    RootView {
        anchors.fill: parent
        detailPage: window.detailPage
        dockedJobPage: window.dockedJobPage
        jobPage: window.jobPage
    }
}
