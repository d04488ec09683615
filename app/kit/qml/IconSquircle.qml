import QtQuick
import Tarvik.Kit

// A rounded-square icon tile: a symbol (or a logo on a plate) on a filled, bordered tile with a
// drop shadow straight down. A person with a photo is the photo itself, filling a circle; while
// the photo loads or when it fails, the plain tile with the symbol, cut to a circle, stands in.
Item {
    id: root
    property real size: 46
    property color fill: TKPalette.surface
    // The symbol in the middle; none draws "square.dashed".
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
    readonly property string shownGlyph: root.glyph.length > 0 ? root.glyph : "square.dashed"
    readonly property bool hasLogo: root.logoURL.toString().length > 0
    readonly property bool personPhoto: root.isPerson && root.hasLogo

    implicitWidth: root.size
    implicitHeight: root.size

    KitShadow {
        anchors.fill: tile
        cornerRadius: root.personPhoto ? root.size / 2 : root.cornerRadius
        blur: root.shadowRadius
        offsetY: root.shadowOffset
        color: root.shadowColor
        visible: root.shadowColor.a > 0
    }
    // The tile: a circle for a person's photo, else the rounded square.
    Rectangle {
        id: tile
        width: root.size
        height: root.size
        radius: root.personPhoto ? root.size / 2 : root.cornerRadius
        color: root.fill
    }
    SymbolIcon {
        visible: !root.hasLogo || logo.phase !== CachedImageView.Success
        anchors.centerIn: tile
        name: root.shownGlyph
        size: root.size * 0.42
        font.weight: Font.DemiBold
        color: root.glyphColor
    }
    // A logo: fitted into 0.62 of the tile on a plate padded by 0.1 each side. A person's photo:
    // the whole circle, cropped to fill it.
    Rectangle {
        id: plate
        visible: root.hasLogo && logo.phase === CachedImageView.Success
        anchors.centerIn: tile
        width: root.personPhoto ? root.size : root.size * 0.82
        height: width
        radius: root.personPhoto ? width / 2 : root.cornerRadius * 0.6
        color: root.personPhoto ? "transparent" : root.logoBacking
        CachedAsyncImage {
            id: logo
            anchors.centerIn: parent
            width: root.personPhoto ? parent.width : root.size * 0.62
            height: width
            url: root.logoURL
            fillMode: root.personPhoto ? CachedImageView.Fill : CachedImageView.Fit
            cornerRadius: root.personPhoto ? width / 2 : 0
        }
    }
    Rectangle {
        visible: !root.personPhoto
        anchors.fill: tile
        radius: root.cornerRadius
        color: "transparent"
        border.width: root.strokeWidth
        border.color: root.stroke
    }
}
