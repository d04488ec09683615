import QtQuick
import Tarvik.Kit
import Tarvik.Cells
import Tarvik.Scene

// A content tile's title: the cell's icon (a person's picture, else a tinted symbol chip), its
// title and subtitle, the payload's badges and the public-link mark.
//
// The parts are placed by hand, 8 points apart, each centred on the block's height and sized to
// its implicit size rounded up to the pixel; the texts take the width the others leave. Nearly
// every tile has this block and is handed another cell many times a second while a scene scrolls,
// so it makes only the parts it shows and lays out no layout type.
Item {
    id: root
    required property tileCellLook look   // the grid model's look of the cell
    property bool linkShared: false
    readonly property bool compact: root.look.subtitle !== undefined && root.look.subtitle !== null
    readonly property color tint: Theme.hexColor(root.look.tint)

    readonly property real textX: icon.active ? 24 + 8 : 0
    readonly property real textWidth: Math.max(0, Math.floor(root.width - root.textX
                                                             - (badges.active ? badges.width + 8 : 0)
                                                             - (link.active ? link.width + 8 : 0)))
    readonly property real textHeight: title.height + (subtitle.active ? subtitle.height : 0)

    implicitHeight: Math.max(icon.active ? 24 : 0, root.textHeight, badges.active ? badges.height : 0,
                             link.active ? link.height : 0)

    // The icon and the picture are made only for a cell that shows them.
    Loader {
        id: icon
        active: root.look.showsIcon
        visible: active
        y: Math.round((root.height - height) / 2)
        width: 24
        height: 24
        sourceComponent: Item {
            Rectangle {
                anchors.fill: parent
                visible: root.look.avatarUrl === "" || !avatar.item || avatar.item.phase !== 1
                radius: root.look.avatarUrl === "" ? 6 : 12
                color: Theme.withAlpha(root.tint, 0.12)
                SymbolIcon {
                    anchors.centerIn: parent
                    name: root.look.symbol
                    size: 13
                    font.weight: Font.Medium
                    color: root.tint
                }
            }
            Loader {
                id: avatar
                anchors.fill: parent
                active: root.look.avatarUrl !== ""
                visible: active
                sourceComponent: CachedAsyncImage {
                    url: root.look.avatarUrl
                }
            }
        }
    }

    // The title over the subtitle, the two centred as one.
    Text {
        id: title
        x: root.textX
        y: Math.round((root.height - root.textHeight) / 2)
        width: root.textWidth
        height: Math.ceil(implicitHeight)
        text: root.look.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.family: Theme.fontFamily
        font.pixelSize: root.compact ? 15 : 17
        font.weight: root.compact ? Font.Medium : Font.DemiBold
        color: TKPalette.textPrimary
    }
    Loader {
        id: subtitle
        active: root.compact
        visible: active
        x: root.textX
        y: title.y + title.height
        width: root.textWidth
        height: Math.ceil(implicitHeight)
        sourceComponent: Text {
            text: root.look.subtitle ?? ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: TKPalette.textTertiary
        }
    }

    // By count, so a tile handed a cell with as many badges (most often none) keeps its delegates.
    Loader {
        id: badges
        active: root.look.badges.length > 0
        visible: active
        x: root.textX + root.textWidth + 8
        sourceComponent: Row {
            spacing: 8
            Repeater {
                model: root.look.badges.length
                delegate: WidgetBadge {
                    required property int index
                    look: root.look.badges[index]
                    y: Math.round((root.height - height) / 2)
                    width: Math.min(Math.ceil(implicitWidth), 160)
                    height: Math.ceil(implicitHeight)
                }
            }
        }
    }

    Loader {
        id: link
        active: root.linkShared
        visible: active
        x: root.textX + root.textWidth + 8 + (badges.active ? badges.width + 8 : 0)
        y: Math.round((root.height - height) / 2)
        width: Math.ceil(implicitWidth)
        height: Math.ceil(implicitHeight)
        sourceComponent: ShareLinkBadge {
            inSharedLayer: root.look.shareLinkInSharedLayer ?? false
            label: root.look.shareLinkLabel ?? ""
        }
    }
}
