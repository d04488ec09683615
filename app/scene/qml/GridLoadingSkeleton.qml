import QtQuick
import Tarvik.Kit
import Tarvik.Scene

// The grid while a scene's cells load: a fixed pattern of soft placeholder cards crossed by a
// slow light sweep. Decorative: it takes no input and reads as one element.
Item {
    id: root
    required property AssetGridSectionModel section
    property int columns: section.skeletonColumns

    implicitHeight: (columns, section.skeletonHeight())
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Loading widgets")

    Repeater {
        model: (root.columns, root.section.skeletonTiles(root.width))
        delegate: GridSkeletonTile {
            required property var modelData
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            variant: modelData.variant
        }
    }
}
