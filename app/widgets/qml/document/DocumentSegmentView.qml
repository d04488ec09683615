import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// One stretch of a document: markdown text drawn by Qt's markdown support, or a picture through
// the shared image cache. `noteTile` draws the smaller, unclickable note-tile style.
Item {
    id: root
    required property var segment
    property bool noteTile: false
    property bool compact: false

    readonly property real pictureHeight: root.noteTile ? 120 : root.compact ? 300 : 520
    implicitHeight: root.segment.kind === "image" ? picture.height : text.implicitHeight

    Text {
        id: text
        visible: root.segment.kind === "text"
        width: root.width
        text: root.segment.kind === "text" ? root.segment.markdown : ""
        textFormat: Text.MarkdownText
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        color: TKPalette.textPrimary
        linkColor: root.noteTile ? TKPalette.textPrimary : TKPalette.accentBlueAdaptive
        font.family: Theme.fontFamily
        font.pixelSize: root.noteTile ? 12 : 13
        lineHeight: 1.1
        onLinkActivated: link => {
            if (!root.noteTile)
                WidgetOpener.open(link);
        }
        HoverHandler {
            enabled: !root.noteTile
            cursorShape: text.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }

    CachedAsyncImage {
        id: picture
        visible: root.segment.kind === "image"
        width: root.width
        height: visible ? Math.min(root.pictureHeight, root.width * 0.62) : 0
        url: root.segment.kind === "image" ? root.segment.url : ""
        fillMode: CachedImageView.Fit
        Accessible.name: root.segment.alt || qsTr("Picture")
        placeholder: Component {
            Rectangle { radius: 8; color: TKPalette.secondaryBackground }
        }
        failure: Component {
            Rectangle {
                radius: 8
                color: TKPalette.secondaryBackground
                SymbolIcon {
                    anchors.centerIn: parent
                    name: "photo"
                    size: 20
                    color: TKPalette.textTertiary
                }
            }
        }
    }
}
