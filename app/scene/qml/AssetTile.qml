import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Scene

// An icon-sized cell, like an application icon: the cell's chip with its name under it. An
// annotated cell (select mode) is tinted and outlined in the accent colour; the label itself is
// not drawn here.
AbstractButton {
    id: tile
    property widgetAsset asset
    // An item whose own `asset` the tile draws instead, followed without a script copy of it at
    // each change (a grid's cell, handed another cell at every page step).
    property QtObject assetSource: null
    property bool annotated: false
    property real nameSize: 13
    // The scene's icon tile style (0 mono dark, 1 paper, 2 hairline).
    property int tileStyle: 0

    implicitHeight: 96
    Accessible.name: face.name

    // The name and the chip's parts, told only as they change when the tile is handed another cell.
    IconTileFace {
        id: face
        item: tile.assetSource ?? tile
        nameItem: nameText
        tileStyle: tile.tileStyle
        accent: Theme.activeTheme.accent
        dark: Theme.dark
    }

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            width: parent.width - 4
            spacing: 6
            AppIconChip {
                objectName: "chip"
                anchors.horizontalCenter: parent.horizontalCenter
                size: 66
                tileStyle: tile.tileStyle
                glyph: face.glyph
                glyphColor: face.glyphColor
                logoURL: face.logoURL
                isPerson: face.isPerson
                dot: face.dot
            }
            // The face writes its text.
            Text {
                id: nameText
                objectName: "name"
                width: parent.width
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.floor(tile.nameSize * 0.85)
                font.family: Theme.fontFamily
                font.pixelSize: tile.nameSize
                color: TKPalette.textPrimary
            }
        }
    }
    background: Rectangle {
        radius: 12
        color: tile.annotated ? Theme.withAlpha(TKPalette.accent, 0.06) : "transparent"
        border.width: tile.annotated ? 1.5 : (tile.visualFocus ? 1 : 0)
        border.color: TKPalette.accent
    }
}
