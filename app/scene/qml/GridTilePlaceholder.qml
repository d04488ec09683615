import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A tile far from the viewport: a light card with the cell's name, cheap to draw.
Rectangle {
    id: root
    property string name

    radius: 12
    color: Theme.withAlpha(TKPalette.secondaryBackground, 0.6)
    border.color: Theme.withAlpha(TKPalette.border, 0.55)
    border.width: 1

    LineText {
        x: 12
        y: 10
        width: root.width - 24
        // Laid out only while it shows: a tile that is drawn keeps its placeholder hidden, and a
        // tile handed a new cell would lay out the hidden name again.
        text: root.visible ? root.name : ""
        elide: LineText.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.Medium
        color: TKPalette.textTertiary
    }
}
