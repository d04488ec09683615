import QtQuick
import Tarvik.Kit
import Tarvik.Jobs

// A conversation's background with the scroll-to-bottom button or the load-error overlay.
Rectangle {
    id: root
    property bool loadError: false
    color: Theme.dark ? "#17150F" : "#EAE5DA"
    Column {
        x: 24
        y: 24
        spacing: 10
        visible: !root.loadError
        Repeater {
            model: 4
            Rectangle {
                width: 300 + (index % 2) * 60
                height: 44
                radius: 12
                color: Theme.dark ? "#1E1C16" : "#F2EEE5"
                border.color: Theme.dark ? "#302D27" : Qt.rgba(0.1, 0.1, 0.1, 0.14)
            }
        }
    }
    JobScrollToBottomButton {
        visible: !root.loadError
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
    }
    JobWebViewLoadErrorOverlay {
        anchors.fill: parent
        visible: root.loadError
    }
}
