import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// The application's text field: 16 points of padding, the surface colour, a hairline border on a
// rounded rectangle of radius 12.
TextField {
    id: root
    leftPadding: 16
    rightPadding: 16
    topPadding: 16
    bottomPadding: 16
    color: TKPalette.textPrimary
    placeholderTextColor: TKPalette.textTertiary
    selectionColor: Theme.withAlpha(TKPalette.accent, 0.35)
    selectedTextColor: TKPalette.textPrimary
    font.pixelSize: 13
    background: Rectangle {
        radius: 12
        color: TKPalette.surface
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? TKPalette.accent : TKPalette.border
    }
}
