import QtQuick
import Tarvik.Kit

// A rounded-square icon tile: a symbol (or a logo picture) on a filled, bordered tile with a drop
// shadow straight down. Person tiles draw the symbol larger inside a round inset.
Item {
    id: root
    property real size: 46
    property color fill: TKPalette.surface
    property string glyph
    property color glyphColor: TKPalette.textSecondary
    property url logoURL
    property color logoBacking: "transparent"
    property bool isPerson: false
    property color stroke: TKPalette.border
    property real strokeWidth: 1
    property color shadowColor: "transparent"
    property real shadowRadius: 0
    property real shadowOffset: 0
    readonly property real cornerRadius: 0.2237 * root.size

    implicitWidth: root.size
    implicitHeight: root.size

    KitShadow {
        anchors.fill: tile
        cornerRadius: root.cornerRadius
        blur: root.shadowRadius
        offsetY: root.shadowOffset
        color: root.shadowColor
        visible: root.shadowColor.a > 0
    }
    Rectangle {
        id: tile
        width: root.size
        height: root.size
        radius: root.cornerRadius
        color: root.fill
    }
    Rectangle {
        id: logoFrame
        visible: root.logoURL.toString().length > 0
        anchors.centerIn: tile
        width: root.size * (root.isPerson ? 0.78 : 0.62)
        height: width
        radius: root.isPerson ? width / 2 : root.cornerRadius * 0.6
        color: root.logoBacking
        clip: true
        CachedAsyncImage {
            anchors.fill: parent
            url: root.logoURL
            failure: Component {
                SymbolIcon { name: root.glyph; size: root.size * 0.42; color: root.glyphColor }
            }
        }
    }
    Rectangle {
        visible: root.isPerson && !logoFrame.visible
        anchors.centerIn: tile
        width: root.size * 0.7
        height: width
        radius: width / 2
        color: Qt.rgba(root.glyphColor.r, root.glyphColor.g, root.glyphColor.b, 0.14)
    }
    SymbolIcon {
        visible: !logoFrame.visible
        anchors.centerIn: tile
        name: root.glyph
        size: root.size * (root.isPerson ? 0.38 : 0.46)
        color: root.glyphColor
    }
    Rectangle {
        anchors.fill: tile
        radius: root.cornerRadius
        color: "transparent"
        border.width: root.strokeWidth
        border.color: root.stroke
    }
}
