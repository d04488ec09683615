import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// The content of a note tile: up to 40 blocks of the note in the note-tile style, links shown as
// underlined text that does nothing, the text cut off at the tile's bottom edge with a fade.
Item {
    id: root
    required property DocumentWidgetModel document
    clip: true

    // Blocks are made from the top until one passes the tile's bottom edge: what lies below it is
    // cut off anyway, so a tile never makes items for it. A taller tile or a shorter text makes more.
    // New text reaches the blocks already made row by row (the tile of another note keeps them).
    property int shownBlocks: 0
    onHeightChanged: root.fill()
    Component.onCompleted: root.fill()
    function fill() {
        // Each pass makes one block and lays the column out again; it ends at the last block made
        // (a tile made in slices gets its blocks' holders one by one, each calls this again).
        while (root.shownBlocks < repeater.count && repeater.itemAt(root.shownBlocks) !== null
               && blocks.height <= root.height) {
            root.shownBlocks++
            blocks.forceLayout()
        }
    }
    Connections {
        target: root.document
        function onChanged() {
            blocks.forceLayout()
            root.fill()
        }
    }

    Column {
        id: blocks
        width: root.width
        spacing: 6
        Repeater {
            id: repeater
            model: root.document.rowModel
            onItemAdded: root.fill()
            delegate: NoteTileBlock {
                required property int index
                width: blocks.width
                active: index < root.shownBlocks
                visible: active
            }
        }
    }

    Text {
        visible: root.document.isEmpty
        anchors.centerIn: parent
        text: qsTr("Empty note")
        color: TKPalette.textTertiary
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }

    Rectangle {
        visible: blocks.height > root.height
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 24
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.withAlpha(TKPalette.secondaryBackground, 0) }
            GradientStop { position: 1; color: TKPalette.secondaryBackground }
        }
    }
}
