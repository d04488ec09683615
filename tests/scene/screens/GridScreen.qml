import QtQuick
import Tarvik.Kit
import Tarvik.Scene

// A scene page's scroll view holding one grid section.
Rectangle {
    id: root
    required property AssetGridSectionModel section
    property real scrollTo: 0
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
}
