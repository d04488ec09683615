import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A pull-down menu of the sheet, in the sheet's colours.
Menu {
    id: root
    padding: 4
    width: 280
    background: Rectangle {
        radius: 8
        color: TKPalette.surface
        border.width: 1
        border.color: TKPalette.border
    }
}
