import QtQuick
import Tarvik.Kit
import Tarvik.Shell

// The sidebar column as the main window shows it, beside an empty detail column.
Rectangle {
    id: frame
    required property SidebarModel sidebar
    property int sidebarWidth: 300
    color: TKPalette.background
    Sidebar {
        id: column
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: Math.min(frame.sidebarWidth, frame.width)
        sidebar: frame.sidebar
    }
    Rectangle {
        anchors.left: column.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: TKPalette.border
    }
}
