import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// The content of a note tile: up to 40 blocks of the note in the note-tile style, links shown as
// underlined text that does nothing, the text cut off at the tile's bottom edge with a fade.
Item {
    id: root
    required property DocumentWidgetModel document
    clip: true

    Column {
        id: blocks
        width: root.width
        spacing: 6
        Repeater {
            model: root.document.isEmpty ? [] : root.document.rows
            delegate: MarkdownBlockView {
                required property var modelData
                width: blocks.width
                block: modelData
                style: "noteTile"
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
