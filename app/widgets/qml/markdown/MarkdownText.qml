import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// One block's styled inline text: links open only web pages and mail addresses. Selectable text is
// a read-only TextEdit; otherwise a Text, which takes a press only on a link, so a click elsewhere
// reaches the tile or the sheet beneath.
Item {
    id: root
    property bool selectableText: false
    // The styled inline text; links drawn in the accent colour.
    property string html
    property font font: Qt.application.font
    property color color: TKPalette.textPrimary
    property int wrapMode: Text.Wrap
    property int horizontalAlignment: Text.AlignLeft
    readonly property string styled: root.html.replace(/<a href=/g, "<a style=\"color:" + TKPalette.accent + "\" href=")

    // The one-line width of text that does not wrap (a table cell in full content).
    readonly property real naturalWidth: root.oneLine && loader.item ? loader.item.implicitWidth : 0
    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    function open(link) {
        if (Markdown.openable(link))
            WidgetOpener.open(link)
    }

    readonly property bool oneLine: root.wrapMode === Text.NoWrap
    // Text that does not wrap keeps its own width and is placed by the alignment.
    Loader {
        id: loader
        x: !root.oneLine || !loader.item ? 0
           : root.horizontalAlignment === Text.AlignHCenter ? Math.round((root.width - loader.item.width) / 2)
           : root.horizontalAlignment === Text.AlignRight ? root.width - loader.item.width : 0
        sourceComponent: root.selectableText ? selectable : plain
    }
    Component {
        id: plain
        Text {
            width: root.oneLine ? undefined : root.width
            text: root.styled
            textFormat: Text.RichText
            font: root.font
            color: root.color
            wrapMode: root.wrapMode
            horizontalAlignment: root.horizontalAlignment
            onLinkActivated: function (link) { root.open(link) }
            HoverHandler {
                enabled: parent.hoveredLink.length > 0
                cursorShape: Qt.PointingHandCursor
            }
        }
    }
    Component {
        id: selectable
        TextEdit {
            width: root.oneLine ? undefined : root.width
            text: root.styled
            textFormat: TextEdit.RichText
            font: root.font
            color: root.color
            wrapMode: root.wrapMode
            horizontalAlignment: root.horizontalAlignment
            readOnly: true
            selectByMouse: true
            selectionColor: Theme.withAlpha(TKPalette.accent, 0.35)
            onLinkActivated: function (link) { root.open(link) }
            HoverHandler {
                cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor
            }
        }
    }
}
