import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A markdown text drawn as native blocks, 12 points apart, in one of three styles ("regular",
// "compact", "noteTile"). A loaded picture, clicked, opens in the zoom sheet. `maxBlocks` 0 is no
// limit.
Item {
    id: root
    property string markdown
    property string style: "regular"
    property bool fullContent: false
    property int maxBlocks: 0
    property bool selectable: false
    // The scroller this view lies in. Given one, the view makes only the blocks in and near the part
    // of it on screen (a long note opens at once), and its height counts the blocks not yet made at
    // the average of those made.
    property Flickable viewport: null
    // The blocks drawn without a scroller: the rows of `markdown`, or rows a caller keeps (so an
    // unchanged text is not laid out again).
    property var rows: root.viewport ? [] : Markdown.rows(root.markdown, root.style, root.maxBlocks, TKPalette.textTertiary)
    readonly property int spacing: 12

    implicitHeight: root.viewport && lazy.item
        ? Math.max(0, lazy.item.originY + lazy.item.contentHeight - root.firstTop) : column.implicitHeight
    // Where the list last had its first block (its own estimate of where the blocks begin moves
    // as it makes and drops blocks; only a made first block says where they begin).
    property real firstTop: 0

    Column {
        id: column
        visible: !root.viewport
        width: root.width
        spacing: root.spacing
        Repeater {
            model: root.viewport ? [] : root.rows
            delegate: MarkdownBlockView {
                required property var modelData
                objectName: "markdownBlock"
                width: root.width
                block: modelData
                style: root.style
                fullContent: root.fullContent
                selectable: root.selectable
                zoomable: true
                onZoomImage: function (url) { root.showZoom(url) }
            }
        }
    }

    // The list stands over the band of this view that the scroller shows, its content moved with
    // the scroller, so its blocks lie where a column would put them. Made only in a scroller.
    Loader {
        id: lazy
        active: root.viewport !== null
        width: root.width
        sourceComponent: ListView {
            id: list
            width: root.width
            interactive: false
            spacing: root.spacing
            keyNavigationEnabled: false
            highlightFollowsCurrentItem: false
            currentIndex: -1 // no current block kept made where it does not show
            model: MarkdownRowModel {
                markdown: root.markdown
                style: root.style
                maxBlocks: root.maxBlocks
                underlineColor: TKPalette.textTertiary
            }
            delegate: MarkdownBlockView {
                required property int index
                objectName: "markdownBlock"
                width: root.width
                onYChanged: if (index === 0) root.follow()
                style: root.style
                fullContent: root.fullContent
                selectable: root.selectable
                zoomable: true
                onZoomImage: function (url) { root.showZoom(url) }
            }
            onOriginYChanged: root.follow()
            onContentHeightChanged: root.follow()
        }
        onLoaded: root.follow()
    }

    function follow() {
        const list = lazy.item
        if (!root.viewport || !list)
            return
        const top = root.mapToItem(root.viewport.contentItem, 0, 0).y
        const from = Math.max(0, Math.min(root.height, root.viewport.contentY - top))
        const to = Math.max(from, Math.min(root.height, root.viewport.contentY + root.viewport.height - top))
        // Back at the top after a jump, the list lays its blocks out from the first again.
        if (from === 0 && list.count > 0 && !list.itemAtIndex(0))
            list.positionViewAtBeginning()
        const first = list.itemAtIndex(0)
        if (first)
            root.firstTop = first.y
        list.y = from
        list.height = to - from
        list.contentY = root.firstTop + from
    }
    onHeightChanged: root.follow()
    onYChanged: root.follow()
    onViewportChanged: root.follow()
    Connections {
        target: root.viewport
        function onContentYChanged() { root.follow() }
        function onHeightChanged() { root.follow() }
    }

    // The zoom sheet, made the first time a picture asks for it.
    property ZoomableImageSheet zoomSheet: null
    function showZoom(url) {
        if (!root.zoomSheet)
            root.zoomSheet = zoomComponent.createObject(root)
        root.zoomSheet.show(url)
    }
    Component {
        id: zoomComponent
        ZoomableImageSheet { }
    }
}
