import QtQuick
import Tarvik.Kit
import Tarvik.Settings

// A preview page clipped to a rounded card with a hairline border.
Item {
    id: root
    required property DesignPreviewModel preview
    property url address
    property bool interactive: false
    property real radius: 12
    Rectangle {
        id: mask
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        clip: true
        BrandPreviewWeb {
            anchors.fill: parent
            preview: root.preview
            address: root.address
            interactive: root.interactive
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: 1
        border.color: TKPalette.border
    }
}
