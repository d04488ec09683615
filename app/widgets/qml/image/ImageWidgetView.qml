import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// An image payload: the picture filling the cell through the shared image cache, its title over the
// bottom edge from the medium size up.
Item {
    id: root
    property widgetPayload payload
    // From a widget renderer: the payload, followed in C++ (a set `payload` is then ignored).
    property PayloadSource payloadSource: null
    property int size: WidgetSize.Medium
    clip: true
    implicitWidth: 320
    implicitHeight: 200

    ImageWidgetModel {
        id: image
        payload: root.payload
        payloadSource: root.payloadSource
        size: root.size
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: TKPalette.secondaryBackground
    }

    MediaPlaceholder {
        anchors.fill: parent
        visible: image.url.length === 0
        symbol: "photo"
        message: root.size > WidgetSize.Row ? qsTr("No image") : ""
    }

    CachedAsyncImage {
        id: picture
        anchors.fill: parent
        url: image.url
        Accessible.name: image.title || qsTr("Image")
        failure: Component {
            MediaPlaceholder {
                symbol: "exclamationmark.triangle"
                message: root.size > WidgetSize.Row ? qsTr("Image unavailable") : ""
            }
        }
    }

    Rectangle {
        visible: image.showsTitle && picture.phase === CachedImageView.Success
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: caption.implicitHeight + 20
        gradient: Gradient {
            GradientStop { position: 0; color: "#00000000" }
            GradientStop { position: 1; color: "#99000000" }
        }
        Text {
            id: caption
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            text: image.title
            elide: Text.ElideRight
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Medium
        }
    }
}
