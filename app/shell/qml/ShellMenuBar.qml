import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Shell

// File, View, Compose, Go and Help. Every item publishes its shortcut row on the coordinator; the
// keys themselves are bound once by ShortcutBindings, so the items only show them.
MenuBar {
    id: bar
    required property var window
    background: Rectangle {
        implicitHeight: 30
        color: TKPalette.secondaryBackground
    }
    delegate: MenuBarItem {
        id: menuItem
        contentItem: Text {
            text: menuItem.text
            font: menuItem.font
            color: TKPalette.textPrimary
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            implicitHeight: 30
            // While its menu shows: the bar's own highlight stays on a title once its menu has closed.
            color: menuItem.menu !== null && menuItem.menu.visible ? Theme.withAlpha(TKPalette.accent, 0.18)
                                                                   : "transparent"
            radius: 4
        }
    }

    // The menus' rows and entries are made once the window's first frame is on screen: a closed menu
    // shows none.
    FirstFrame {
        id: firstFrame
        window: bar.window
    }

    ShortcutMenu {
        id: file
        bar: bar
        title: qsTr("File")
        menuName: "file"
        rowsMade: firstFrame.shown
        LateMenuEntry {
            menu: file
            position: 0
            KitMenuSeparator {}
        }
        LateMenuEntry {
            menu: file
            position: 1
            SymbolMenuItem {
                text: qsTr("Quit")
                keys: "Ctrl+Q"
                onTriggered: Qt.quit()
            }
        }
    }
    ShortcutMenu {
        bar: bar
        title: qsTr("View")
        menuName: "view"
        rowsMade: firstFrame.shown
    }
    ShortcutMenu {
        bar: bar
        title: "Compose"
        menuName: "compose"
        rowsMade: firstFrame.shown
    }
    ShortcutMenu {
        bar: bar
        title: "Go"
        menuName: "go"
        rowsMade: firstFrame.shown
    }
    ShortcutMenu {
        id: help
        bar: bar
        title: qsTr("Help")
        menuName: "help"
        rowsMade: firstFrame.shown
        LateMenuEntry {
            menu: help
            position: 0
            KitMenuSeparator {}
        }
        LateMenuEntry {
            menu: help
            position: 1
            SymbolMenuItem {
                text: Shell.updater ? Shell.updater.checkMenuTitle : qsTr("Check for Updates…")
                enabled: Shell.updater !== null
                onTriggered: Shell.updater.checkNow()
            }
        }
        LateMenuEntry {
            menu: help
            position: 2
            submenu: true
            KitMenu {
                title: qsTr("Update Channel")
                enabled: Shell.updater !== null
                Repeater {
                    model: ["stable", "edge"]
                    delegate: SymbolMenuItem {
                        required property string modelData
                        text: modelData.charAt(0).toUpperCase() + modelData.slice(1)
                        checkable: true
                        checked: Shell.updater !== null && Shell.updater.channel === modelData
                        onTriggered: Shell.updater.channel = modelData
                    }
                }
            }
        }
        LateMenuEntry {
            menu: help
            position: 3
            SymbolMenuItem {
                text: qsTr("Restart to Update")
                offered: Shell.updater !== null && Shell.updater.ready
                onTriggered: Shell.updater.restartNow()
            }
        }
        LateMenuEntry {
            menu: help
            position: 4
            KitMenuSeparator {}
        }
        LateMenuEntry {
            menu: help
            position: 5
            SymbolMenuItem {
                text: qsTr("Tarvik Documentation")
                enabled: Shell.documentationURL("/docs").toString() !== ""
                onTriggered: Shell.openExternal(Shell.documentationURL("/docs"))
            }
        }
        LateMenuEntry {
            menu: help
            position: 6
            SymbolMenuItem {
                text: qsTr("Keyboard Shortcuts Reference")
                enabled: Shell.documentationURL("/docs/keyboard-shortcuts").toString() !== ""
                onTriggered: Shell.openExternal(Shell.documentationURL("/docs/keyboard-shortcuts"))
            }
        }
    }
}
