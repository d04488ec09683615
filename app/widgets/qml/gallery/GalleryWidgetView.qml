import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A gallery payload: its pictures in square cells on the size's column set (narrow: 3 columns,
// spacing 2; wide: 4, spacing 4), whole rows only; the last cell counts the pictures left over.
Item {
    id: root
    property widgetPayload payload
    // From a widget renderer: the payload, followed in C++ (a set `payload` is then ignored).
    property PayloadSource payloadSource: null
    property int size: WidgetSize.Medium
    clip: true
    implicitWidth: 320
    implicitHeight: 200

    GalleryWidgetModel {
        id: gallery
        payload: root.payload
        payloadSource: root.payloadSource
        size: root.size
    }

    // Read the pictures and the column set first, so both follow a new payload or size.
    readonly property int shown: gallery.images.length > 0 ? gallery.visibleCount(root.width, root.height) : 0
    readonly property real cell: gallery.columns > 0 ? gallery.cellSize(root.width) : 0

    MediaPlaceholder {
        anchors.fill: parent
        visible: gallery.images.length === 0
        symbol: "photo.on.rectangle"
        message: root.size > WidgetSize.Row ? qsTr("No pictures") : ""
    }

    Grid {
        columns: gallery.columns
        spacing: gallery.spacing
        Repeater {
            visible: false // draws nothing; its delegates are its parent's children
            objectName: "galleryCells"
            model: gallery.images.slice(0, root.shown)
            delegate: Rectangle {
                id: tile
                required property var modelData
                required property int index
                width: root.cell
                height: root.cell
                radius: 4
                color: TKPalette.secondaryBackground
                clip: true
                CachedAsyncImage {
                    anchors.fill: parent
                    url: tile.modelData.url
                    Accessible.name: tile.modelData.caption || qsTr("Picture %1").arg(tile.index + 1)
                    failure: Component {
                        MediaPlaceholder { symbol: "photo" }
                    }
                }
                Rectangle {
                    readonly property int more: gallery.images.length - root.shown
                    visible: tile.index === root.shown - 1 && more > 0
                    anchors.fill: parent
                    color: "#80000000"
                    Text {
                        anchors.centerIn: parent
                        text: "+" + parent.more
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }
}
