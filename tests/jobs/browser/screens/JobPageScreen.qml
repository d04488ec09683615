import QtQuick
import Tarvik.Jobs

// A job page in its host's frame, with its actions menu open when asked.
Item {
    id: root
    required property JobPageModel page
    property bool menuOpen: false
    JobPage {
        id: view
        anchors.fill: parent
        page: root.page
    }
    JobActionsMenu {
        id: menu
        page: root.page
        x: root.width - width - 12
        y: 40
    }
    Timer {
        interval: 0
        running: root.menuOpen
        onTriggered: menu.open()
    }
}
