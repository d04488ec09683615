import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Scene

// A cell larger than an icon: a rounded card with an optional header (title, subtitle, badges,
// count summary, menu button) over the cell's content, drawn by the widget renderer with limits
// taken from the tile's own height.
Rectangle {
    id: tile
    required property AssetGridSectionModel section
    // The cell and its look; its parts below follow it, and a script read of `source.asset` or
    // `source.cellLook` copies the whole value, so those are read only where a click or a rare
    // part needs them.
    required property TileCell source
    required property TileLook look
    required property int size
    property string annotationLabel
    signal menuRequested()

    readonly property bool selectMode: section.isSelectMode
    readonly property bool annotated: selectMode && annotationLabel !== ""
    readonly property var actions: section.availableActions

    // No clip of its own: the body clips the cell's content, and the header, divider, outline and
    // menu lie inside the card. A clip here would make every text and shape of the header set up
    // a clip when drawn.
    radius: 12
    color: annotated ? Theme.withAlpha(TKPalette.accent, 0.02) : TKPalette.secondaryBackground

    // The header is made only for a tile that shows one (a note's is hidden): a hidden header would
    // still read its cell's look and lay its title out each time the tile is handed another cell.
    Loader {
        id: header
        active: !tile.look.headerHidden
        visible: active
        x: 12
        y: 8
        width: tile.width - 24 - (tile.look.floatingMenu ? 30 : 0)
        // The title takes what the count and the menu button leave; each part is centred on the
        // header's height and rounded to the pixel.
        sourceComponent: Item {
            id: bar
            implicitHeight: Math.max(titleButton.height, count.active ? count.height : 0, menu.active ? menu.height : 0)

            AbstractButton {
                id: titleButton
                y: Math.round((bar.height - height) / 2)
                width: Math.max(0, Math.floor(bar.width - (count.active ? count.width + 8 : 0)
                                              - (menu.active ? menu.width + 8 : 0)))
                height: Math.ceil(titleBlock.implicitHeight)
                // Read only while an accessibility client reads names: a tile is handed other cells
                // many times a second, and each read makes the title's text anew.
                Accessible.name: AccessibilityState.active ? tile.source.cellLook.title : ""
                onClicked: tile.section.tapTile(tile.source.asset.id)
                contentItem: TileTitleBlock {
                    id: titleBlock
                    source: tile.source
                    linkShared: tile.source.linkShared
                }
                // Drawn only while it has a ring to draw: a tile's empty items still cost the
                // renderer a walk at every scroll.
                background: Rectangle {
                    visible: titleButton.visualFocus
                    color: "transparent"
                    radius: 6
                    border.color: titleButton.visualFocus ? TKPalette.accent : "transparent"
                }
            }
            Loader {
                id: count
                active: titleBlock.hasCountSummary
                visible: active
                x: titleButton.width + 8
                y: Math.round((bar.height - height) / 2)
                width: Math.ceil(implicitWidth)
                height: Math.ceil(implicitHeight)
                sourceComponent: LineText {
                    text: tile.source.countSummary
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: TKPalette.textTertiary
                }
            }
            // Made only for a header that shows it (most tiles float theirs over the corner).
            Loader {
                id: menu
                active: tile.look.showsHeaderMenu
                visible: active
                x: titleButton.width + 8 + (count.active ? count.width + 8 : 0)
                y: Math.round((bar.height - height) / 2)
                sourceComponent: GridMenuButton {
                    side: 36
                    onClicked: tile.menuRequested()
                }
            }
        }
    }
    // Sizes below read what the header and its divider show, not `visible`: that turns false with
    // the whole cell while it is hidden off screen, and the body would move and lay out again at
    // every hide and show.
    Hairline {
        id: divider
        readonly property bool shown: header.active && tile.look.headerDivider
        visible: shown
        y: header.y + header.height + 8
        width: tile.width
        color: TKPalette.border
    }

    Item {
        id: body
        // Below the header and its divider, down to the tile's bottom edge.
        y: !header.active ? 0 : divider.shown ? divider.y + 1 : divider.y
        width: tile.width
        height: Math.max(0, tile.height - y)
        clip: true

        // A to-do list is drawn by the server's experience page where the program can show one.
        readonly property string experience: Experiences.available ? Experiences.gridExperience(tile.source.asset) : ""

        Loader {
            objectName: "experienceCell"
            active: body.experience !== ""
            visible: active
            anchors.fill: parent
            sourceComponent: AssetExperienceHost {
                experience: body.experience
                asset: tile.source.asset
                sceneId: tile.section.sceneId
                editable: tile.actions.onEditAsset ?? false
                size: tile.size
                // The page asks to open its cell: the tile's own open action.
                onOpenRequested: tile.section.tapTile(tile.source.asset.id)
            }
        }

        AssetWidgetRenderer {
            visible: body.experience === ""
            x: tile.look.rendererInset
            y: tile.look.rendererInset
            width: body.width - 2 * tile.look.rendererInset - tile.look.rendererTrailing
            height: body.height - 2 * tile.look.rendererInset
            source: tile.source
            size: tile.size
            maxVisibleListItems: tile.look.maxVisibleListItems
            maxVisibleTableRows: tile.look.maxVisibleTableRows
            maxVisiblePlanSteps: tile.look.maxVisiblePlanSteps
            maxVisibleDocumentBlocks: tile.look.maxVisibleDocumentBlocks
            sceneStream: tile.section.sceneStream
            worldFlags: tile.section.worldFlags
            webRefreshToken: tile.section.webRefreshToken
            webviewInteractive: tile.look.webviewInteractive
            webSelectionEnabled: tile.selectMode
            webSelectedAnchors: tile.selectMode ? tile.section.webSelectedAnchors(tile.source.asset.id) : []
            annotatedItemLabels: tile.selectMode ? tile.section.annotatedItemLabels : ({})
            reconnect: (tile.actions.onReconnect ?? false)
                ? function (a) { tile.section.reconnect(a.id) } : null
            annotateItem: tile.selectMode && (tile.actions.onAnnotateItem ?? false)
                ? function (assetId, item) { tile.section.annotateItem(assetId, item.id) } : null
            selectItem: function (item) { tile.section.openWidgetDetailItem(tile.source.asset.id, item.id) }
            itemAction: (tile.actions.onItemAction ?? false)
                ? function (item, action) { tile.section.itemAction(tile.source.asset.id, item.id, action.id) } : null
            quickAddTodo: (tile.actions.onQuickAddTodo ?? false)
                ? function (a, text, state) { return tile.section.quickAddTodo(a.id, text, state) } : null
            updateViewConfig: (tile.actions.onUpdateViewConfig ?? false)
                ? function (a, config) { tile.section.updateViewConfig(a.id, config) } : null
            expandWebview: function () { tile.section.openWidgetDetail(tile.source.asset.id) }
            webAnchorTap: tile.selectMode
                ? function (anchor, unused, label) { tile.section.annotateAnchor(tile.source.asset.id, anchor ?? "", label ?? "") }
                : null
        }
    }

    // Select mode: an annotated cell is outlined in the accent colour.
    Rectangle {
        anchors.fill: parent
        visible: tile.annotated
        radius: 12
        color: "transparent"
        border.color: TKPalette.accent
        border.width: 1.5
    }

    Loader {
        active: tile.look.floatingMenu
        anchors.top: parent.top
        anchors.right: parent.right
        sourceComponent: GridMenuButton {
            side: 44
            floating: true
            onClicked: tile.menuRequested()
        }
    }

    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: tile.section.handleTileTap(tile.source.asset.id)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: tile.menuRequested()
    }
}
