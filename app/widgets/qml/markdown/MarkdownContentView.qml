import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A markdown text drawn as native blocks, 12 points apart, in one of three styles ("regular",
// "compact", "noteTile"). A loaded picture, clicked, opens in the zoom sheet. `maxBlocks` 0 is no
// limit.
Column {
    id: root
    property string markdown
    property string style: "regular"
    property bool fullContent: false
    property int maxBlocks: 0
    property bool selectable: false
    // The blocks drawn: the rows of `markdown`, or rows a caller keeps (so an unchanged text is not
    // laid out again).
    property var rows: Markdown.rows(root.markdown, root.style, root.maxBlocks, TKPalette.textTertiary)
    spacing: 12

    Repeater {
        model: root.rows
        delegate: MarkdownBlockView {
            required property var modelData
            width: root.width
            block: modelData
            style: root.style
            fullContent: root.fullContent
            selectable: root.selectable
            zoomable: true
            onZoomImage: function (url) { zoom.show(url) }
        }
    }
    ZoomableImageSheet {
        id: zoom
    }
}
