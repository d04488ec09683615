import QtQuick
import Tarvik.Kit
import Tarvik.Cells
import Tarvik.Widgets as Widgets
import Tarvik.Scene

// A content tile's title: the cell's icon (a person's picture, else a tinted symbol chip), its
// title and subtitle, the payload's badges and the public-link mark.
//
// The chip, the title and the subtitle are one item that lays its texts out and draws them itself;
// a person's picture is drawn over the chip once it has loaded. The badges and the link mark follow
// the texts, 8 points apart, each centred on the block's height and sized to its implicit size
// rounded up to the pixel; the texts take the width they leave. Nearly every tile has this block
// and is handed another cell many times a second while a scene scrolls, so it makes only the parts
// it shows and lays out no layout type.
Item {
    id: root
    // The grid model's look of the cell, or the tile's cell to take it from (`source`), which the
    // heading follows in C++; either way `look` reads the look drawn.
    property alias look: heading.look
    property alias source: heading.source
    property bool linkShared: false
    // Whether the tile shows the cell's count summary (drawn by the tile, beside this block).
    readonly property bool hasCountSummary: heading.hasCountSummary

    readonly property real textWidth: Math.max(0, Math.floor(root.width - heading.textX
                                                             - (badges.active ? badges.width + 8 : 0)
                                                             - (link.active ? link.width + 8 : 0)))

    implicitHeight: Math.max(heading.implicitHeight, badges.active ? badges.height : 0,
                             link.active ? link.height : 0)

    TileHeading {
        id: heading
        width: heading.textX + root.textWidth
        height: root.height
        pictureShown: avatar.item !== null && avatar.item.phase === CachedImageView.Success
        fontFamily: Theme.fontFamily
        titleColor: TKPalette.textPrimary
        subtitleColor: TKPalette.textTertiary
    }

    // The picture is made only for a cell that shows one. What the loaders make is asked of the
    // heading, which tells it only when it changes: each read of the look copies it.
    Loader {
        id: avatar
        active: heading.showsAvatar
        visible: active
        y: Math.round((root.height - height) / 2)
        width: 24
        height: 24
        sourceComponent: CachedAsyncImage {
            url: heading.avatarUrl
        }
    }

    // A row per badge, followed in C++ and changed only where a badge differs, so a tile handed a
    // cell with as many badges (most often none) keeps its delegates and reads only what changed.
    Loader {
        id: badges
        active: heading.badgeCount > 0
        visible: active
        x: heading.width + 8
        sourceComponent: Row {
            spacing: 8
            Repeater {
                visible: false // draws nothing; its delegates are its parent's children
                model: Widgets.WidgetRows {
                    valuesOf: heading
                    valuesProperty: "badges"
                    members: ["icon", "text", "pill", "colored", "hue", "faint"]
                }
                delegate: WidgetBadge {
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
        x: heading.width + 8 + (badges.active ? badges.width + 8 : 0)
        y: Math.round((root.height - height) / 2)
        width: Math.ceil(implicitWidth)
        height: Math.ceil(implicitHeight)
        sourceComponent: ShareLinkBadge {
            inSharedLayer: heading.shareLinkInSharedLayer
            label: heading.shareLinkLabel
        }
    }
}
