import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// The content of a note tile: up to 40 blocks of the note in the note-tile style, drawn by one item
// from the top until one passes the tile's bottom edge, links shown as underlined text that does
// nothing, the text cut off at the tile's bottom edge with a fade. Code boxes, pictures and tables
// are drawn by the markdown block view, placed by the body.
NoteTileBody {
    id: root
    textColor: TKPalette.textPrimary
    quoteColor: TKPalette.textSecondary
    markerColor: TKPalette.textTertiary
    barColor: Theme.withAlpha(TKPalette.accent, 0.5)
    ruleColor: Theme.withAlpha(TKPalette.border, 0.5)

    Repeater {
        visible: false // draws nothing; its delegates are its parent's children
        model: root.others
        delegate: MarkdownBlockView {
            objectName: "noteTileOther"
            required property var modelData
            required property int index
            block: modelData
            style: "noteTile"
        }
    }

    Text {
        visible: root.document ? root.document.isEmpty : false
        anchors.centerIn: parent
        text: qsTr("Empty note")
        color: TKPalette.textTertiary
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }

    Rectangle {
        visible: root.contentHeight > root.height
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
