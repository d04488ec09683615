import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A line between two groups of a KitMenu, in the palette's colours. Like an entry it may be left
// out (`offered: false`); the menu shows a separator only between two shown entries anyway.
MenuSeparator {
    property bool offered: true
    padding: 2
    verticalPadding: 6
    contentItem: Rectangle {
        implicitWidth: 188
        implicitHeight: 1
        color: TKPalette.border
    }
}
