import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A cell with nothing to draw: its description (at most four lines), else a quiet note.
Item {
    id: root
    // The cell's placeholder line (placeholderText), as the renderer's inputs give it.
    property string text
    property bool isDescription: false

    implicitHeight: line.implicitHeight + 24
    implicitWidth: line.implicitWidth + 24

    Text {
        id: line
        x: 12
        y: 12
        width: root.width - 24
        text: root.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 4
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.italic: !root.isDescription
        color: root.isDescription ? TKPalette.textSecondary : TKPalette.textTertiary
    }
}
