import QtQuick
import QtQuick.Controls

// The rows of a kit menu (its contentItem): the menu's entries in a list that scrolls whenever they
// are taller than the room the menu was given, the window less the menu's margins. The style's own
// list scrolls only when the rows are taller than the whole window, so a menu a little shorter than
// the window was squeezed into its margins with its last rows out of reach.
//
//   Menu { id: menu; margins: 8; contentItem: KitMenuRows { menu: menu } }
ListView {
    id: rows
    required property Menu menu

    implicitHeight: contentHeight
    model: rows.menu.contentModel
    interactive: rows.contentHeight > rows.height
    clip: true
    currentIndex: rows.menu.currentIndex

    ScrollIndicator.vertical: ScrollIndicator {}
}
