import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Shell

// The window's content as the application lays it out: menu bar, toolbar row, root view.
Rectangle {
    id: frame
    color: TKPalette.background
    property bool showUpdatePill: false
    ShellMenuBar {
        id: menus
        window: null
        anchors.left: parent.left
        anchors.right: parent.right
    }
    ShellToolBar {
        id: toolbar
        title: "Tarvik"
        anchors.top: menus.bottom
        anchors.left: parent.left
        anchors.right: parent.right
    }
    RootView {
        anchors.top: toolbar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
