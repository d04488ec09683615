import QtQuick
import Tarvik.Kit
import Tarvik.Scene

// A scene page's scroll view holding one grid section.
Rectangle {
    id: root
    required property AssetGridSectionModel section
    property real scrollTo: 0
    // A tile whose menu shows, at a point of the grid; a cell waiting for a new layer.
    property string menuFor: ""
    property point menuAt: Qt.point(0, 0)
    property string newLayerFor: ""
    color: TKPalette.background

    Flickable {
        id: scroll
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height + 32
        contentY: root.scrollTo
        clip: true

        AssetGridSection {
            id: content
            y: 16
            width: scroll.width
            section: root.section
            scrollArea: scroll
        }
    }
    Timer {
        interval: 100
        running: root.menuFor !== "" || root.newLayerFor !== ""
        onTriggered: {
            if (root.menuFor !== "")
                content.openTileMenu(root.menuFor, root.menuAt.x, root.menuAt.y)
            if (root.newLayerFor !== "")
                root.section.requestNewLayer(root.newLayerFor)
        }
    }
}
