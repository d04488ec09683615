import QtQuick
import Tarvik.Kit

// The LINE mark: a white speech bubble inset 3.5 points in a green rounded square. Fixed colours.
Rectangle {
    id: root
    implicitWidth: 17
    implicitHeight: 17
    radius: 5
    color: Theme.hexColor("06C755")
    SymbolIcon {
        anchors.fill: parent
        anchors.margins: 3.5
        name: "bubble.fill"
        size: Math.min(width, height)
        color: Theme.hexColor("FFFFFF")
    }
}
