import QtQuick
import Tarvik.Kit
import Tarvik.Shell

// The update pill at the bottom-leading corner of the main view, for a staged build.
Rectangle {
    id: screen
    property string version: "1.4.0"
    color: TKPalette.background
    DetailPlaceholder {
        anchors.fill: parent
    }
    UpdatePill {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        updater: QtObject {
            property bool ready: true
            property string version: screen.version
            function restartNow() {}
        }
    }
}
