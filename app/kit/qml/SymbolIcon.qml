import QtQuick
import Tarvik.Kit

// A system symbol drawn as a glyph of the icon font; an unknown name draws nothing.
Text {
    id: root
    property string name
    property real size: 14

    text: Symbols.glyph(root.name)
    visible: text.length > 0
    font.family: Symbols.fontFamily
    font.pixelSize: root.size
    color: TKPalette.textPrimary
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
