import QtQuick
import Tarvik.Kit
import Tarvik.Settings

// A preview page cut to a rounded card, with a hairline border.
Item {
    id: root
    required property DesignPreviewModel preview
    property url address
    property bool interactive: false
    property real radius: 12
    Item {
        id: page
        objectName: "previewPage"
        anchors.fill: parent
        clip: true
        // A clip is square: the page is drawn through a shader that cuts its corners round. The
        // software renderer (no GPU) runs no shaders; there the corners stay square.
        layer.enabled: root.preview.webViews && root.radius > 0 && GraphicsInfo.api !== GraphicsInfo.Software
        layer.smooth: true
        layer.effect: ShaderEffect {
            readonly property size box: Qt.size(width, height)
            readonly property real radius: root.radius
            fragmentShader: "qrc:/qt/qml/Tarvik/Settings/shaders/roundedCorners.frag.qsb"
        }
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
