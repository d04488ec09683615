import QtQuick
import Tarvik.Kit

// A cell of the scene grid as an icon tile in the tile style in effect, with a status dot for
// account cells whose status is known.
Item {
    id: root
    // The cell's fields: type ("provider/kind"), icon (symbol), color (hex), fields (object), and
    // the state word of a status widget. The logo comes from the fields, or is given as it is
    // (a grid's tile reads its cell's without a script copy of the fields).
    property var assetType: null
    property var icon: null
    property var assetColor: null
    property var fields: null
    property url logoURL: KitRules.chipLogo(root.fields)
    property var statusState: null
    property real size: 46
    // 0 mono dark, 1 paper, 2 hairline.
    property int tileStyle: 0
    // What the chip draws of the fields, by the chip's rules: the symbol, its colour, whether the
    // cell is a person and the status dot (transparent for none). A tile that works them out from
    // its cell itself gives them instead of the fields.
    property string glyph: root.icon || ""
    property color glyphColor: KitRules.chipTint(root.assetColor, root.tileStyle, Theme.activeTheme.accent, Theme.dark)
    property bool isPerson: KitRules.chipIsPerson(root.assetType, root.icon)
    property color dot: KitRules.chipStatusDot(root.assetType, root.statusState)

    readonly property var shadow: KitRules.tileShadow(root.tileStyle)
    implicitWidth: root.size
    implicitHeight: root.size

    IconSquircle {
        size: root.size
        fill: KitRules.tileFill(root.tileStyle)
        glyph: root.glyph
        glyphColor: root.glyphColor
        logoURL: root.logoURL
        logoBacking: root.tileStyle === 1 ? "transparent" : Qt.rgba(1, 1, 1, 0.06)
        isPerson: root.isPerson
        stroke: KitRules.tileStroke(root.tileStyle)
        strokeWidth: 1
        shadowColor: root.shadow.color
        shadowRadius: root.shadow.radius
        shadowOffset: root.shadow.offsetY
    }
    Rectangle {
        visible: root.dot.a > 0
        width: 11
        height: 11
        radius: 5.5
        // aligned to the tile's top-trailing corner, then 3 right and 3 up
        x: root.size - width + 3
        y: -3
        color: root.dot
        border.width: 2
        border.color: TKPalette.background
    }
}
