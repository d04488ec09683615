import QtQuick
import Tarvik.Kit
import Tarvik.Cells

// One block's styled inline text: links open only web pages and mail addresses; selectable when asked.
TextEdit {
    id: root
    property bool selectableText: false
    // The styled inline text; links drawn in the accent colour.
    property string html
    text: root.html.replace(/<a href=/g, "<a style=\"color:" + TKPalette.accent + "\" href=")
    property real lineGap: 0
    readOnly: true
    selectByMouse: root.selectableText
    activeFocusOnPress: root.selectableText
    textFormat: TextEdit.RichText
    wrapMode: TextEdit.Wrap
    selectionColor: Theme.withAlpha(TKPalette.accent, 0.35)
    onLinkActivated: function (link) {
        if (Markdown.openable(link))
            Pasteboard.open(link)
    }
    HoverHandler {
        cursorShape: root.hoveredLink.length > 0 ? Qt.PointingHandCursor : (root.selectableText ? Qt.IBeamCursor : Qt.ArrowCursor)
    }
}
