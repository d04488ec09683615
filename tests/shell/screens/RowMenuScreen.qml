import QtQuick
import Tarvik.Kit
import Tarvik.Shell

// A sidebar row's context menu, open over the sidebar's background.
Rectangle {
    id: root
    property var entries: []
    color: TKPalette.secondaryBackground
    SceneRowMenu {
        id: menu
        entries: root.entries
    }
    Timer {
        interval: 1
        running: true
        onTriggered: menu.popup(root, 24, 24)
    }
}
