import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// One block of a note tile. Headings, paragraphs, list rows and quotes are drawn here with one text
// each and nothing around it (a grid of notes makes hundreds of them while it scrolls); code,
// pictures, tables and rules are drawn by the markdown block view in the note-tile style. Links on a
// note tile are underlined text that does nothing, so the texts take no press.
Loader {
    id: root
    required property var block

    readonly property string kind: root.block.kind
    readonly property bool textual: kind === "heading" || kind === "paragraph" || kind === "bullet"
                                    || kind === "numbered" || kind === "quote"
    // The note-tile style's text: subheadline on the primary ink; headings headline, subheadline,
    // footnote (demibold), cut to two lines.
    readonly property int textSize: 13
    // The note-tile style underlines links without making them links: the text is drawn as it is.
    readonly property string styled: root.textual && root.active ? root.block.text : ""

    sourceComponent: kind === "heading" ? heading
                   : kind === "paragraph" ? paragraph
                   : kind === "bullet" || kind === "numbered" ? listRow
                   : kind === "quote" ? quote
                   : other

    Component {
        id: heading
        NoteTileText {
            readonly property int level: root.block.level
            readonly property int size: level === 1 ? 15 : level === 2 ? 13 : 12
            // Cut to two lines below the room above it.
            topPadding: 4
            height: Math.min(implicitHeight - topPadding, 2 * size * 1.35) + topPadding
            clip: true
            text: root.styled
            font.pixelSize: size
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
    }
    Component {
        id: paragraph
        NoteTileText {
            text: root.styled
            font.pixelSize: root.textSize
            color: TKPalette.textPrimary
        }
    }
    Component {
        id: listRow
        // The marker lies in the room left of the text.
        NoteTileText {
            readonly property bool numbered: root.kind === "numbered"
            leftPadding: 4 + 8 + (numbered ? 20 : 12)
            height: Math.max(implicitHeight, marker.height)
            text: root.styled
            font.pixelSize: root.textSize
            color: TKPalette.textPrimary
            Text {
                id: marker
                x: 4
                width: parent.numbered ? 20 : 12
                text: root.block.marker
                horizontalAlignment: parent.numbered ? Text.AlignRight : Text.AlignHCenter
                font.pixelSize: parent.numbered ? 12 : root.textSize
                font.weight: parent.numbered ? Font.Medium : Font.Bold
                font.family: parent.numbered ? "monospace" : Qt.application.font.family
                color: TKPalette.textTertiary
                topPadding: parent.numbered ? Math.max(0, (root.textSize - font.pixelSize) * 0.8) : 0
            }
        }
    }
    Component {
        id: quote
        Item {
            implicitHeight: quoteText.implicitHeight
            Rectangle {
                x: 4
                width: 3
                height: parent.height
                radius: 1.5
                color: Theme.withAlpha(TKPalette.accent, 0.5)
            }
            NoteTileText {
                id: quoteText
                x: 4 + 3 + 12
                width: parent.width - x
                text: root.styled
                font.pixelSize: root.textSize
                font.italic: true
                color: TKPalette.textSecondary
                opacity: 0.85
            }
        }
    }
    Component {
        id: other
        MarkdownBlockView {
            block: root.block
            style: "noteTile"
        }
    }
}
