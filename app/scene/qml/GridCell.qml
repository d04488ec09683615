import QtQuick
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Cells
import Tarvik.Scene

// One tile of the grid, placed at the frame the layout gave it: the content tile, the icon tile or
// a linked scene's tile, or a light placeholder while its rows are far from the viewport. It is a
// drag source (all but linked scenes) and a drop target for the tile being dragged and for files
// dropped on a note, and it records its frame while hovered so the detail sheet can open from it.
// The cell is its own drop area: a drop area of its own would be one more item and scene-graph
// node in every tile, and tiles enter and leave the drawn tree at every page step.
// A hidden tile hides its placeholder and tile, not the cell: the cell's node stays where it is
// among its siblings, so a tile leaving or entering the drawn tree takes one subtree out or puts
// one back, and the scene graph does not move the nodes of the cells after it. What the cell
// itself takes (drops, taps, hover, drags) it refuses while hidden.
DropArea {
    id: cell
    required property AssetGridSectionModel section
    required property Item body         // the grid body: the drag ghost and the menu live there
    // The row itself: the cell's id and name are read from it only where they are used (a click,
    // a drag, a placeholder that shows), so a delegate handed another cell writes no text of them.
    required property var model
    required property real tileX
    required property real tileY
    required property real tileWidth
    required property real tileHeight
    required property bool drawnInFull
    required property widgetAsset asset
    required property int tileSize
    required property int tileKind
    required property TileLook look          // shared by cells that look alike
    required property tileCellLook cellLook  // its own title, badges, scene card
    required property string annotationLabel
    required property int cols
    // Far enough off screen, a tile is hidden (kept as it is, skipped by the renderer): its
    // placeholder and tile are hidden, which takes them out of input, focus and accessibility.
    required property bool tileShown

    // While nothing is dragged the cell's id is not read, so a handover runs nothing here.
    readonly property bool dragged: section.draggedAssetId !== "" && section.draggedAssetId === cell.model.assetId
    readonly property bool linkedScene: tileKind === 2 || tileKind === 3

    x: tileX
    y: tileY
    width: tileWidth
    height: tileHeight
    opacity: dragged ? 0.35 : 1

    // Moves while a drag rearranges the grid, and when a local order is released.
    Behavior on x { enabled: cell.section.hasLocalOrder; NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
    Behavior on y { enabled: cell.section.hasLocalOrder; NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

    function showMenu() {
        cell.body.showMenu(cell.model.assetId, cell.look, cell.linkedScene)
    }

    // Tiles are made off the frame: the placeholder shows until the tile is ready, so a scroll
    // that brings a screen of new tiles never waits for them. Once made, a tile stays (hidden
    // behind the placeholder while its rows are outside the band), and a delegate handed to another
    // cell of the same kind keeps it: the tile only reads its new cell.
    // The tiles of the screen the grid opens with are made at once, in the frame that first shows
    // it: made off the frame they come one slice at a time, and each slice draws the window again.
    property bool tileWanted: false
    // Listens only until the tile is wanted: a delegate handed from tile to tile runs nothing here.
    Connections {
        target: cell.tileWanted ? null : cell
        function onDrawnInFullChanged() {
            if (cell.drawnInFull)
                cell.tileWanted = true
        }
    }
    Component.onCompleted: {
        if (!drawnInFull)
            return
        // Made now; a row handed to another kind later makes that one off the frame again.
        const atOnce = cell.section.window.filling
        if (atOnce)
            tileLoader.asynchronous = false
        tileWanted = true
        if (atOnce)
            tileLoader.asynchronous = true
    }
    // What a content tile reads of the cell, taken from this item's own `asset` and `cellLook`
    // without a script copy of either at each handover.
    TileCell {
        id: tileCell
        item: cell
    }
    GridTilePlaceholder {
        anchors.fill: parent
        visible: cell.tileShown && (!cell.drawnInFull || tileLoader.status !== Loader.Ready)
        // Read only while it shows, so a drawn tile handed another cell runs nothing here.
        name: visible ? cell.model.name : ""
    }
    Loader {
        id: tileLoader
        objectName: "gridTile"
        anchors.fill: parent
        asynchronous: true
        active: cell.tileWanted
        visible: cell.drawnInFull && cell.tileShown
        sourceComponent: cell.tileKind === 0 ? contentTile
                       : cell.tileKind === 1 ? iconTile
                       : cell.tileKind === 2 ? sceneTile
                       : cell.tileKind === 3 ? sceneTileExpanded
                       : null
    }
    Component {
        id: contentTile
        GridContentTile {
            section: cell.section
            source: tileCell
            look: cell.look
            size: cell.tileSize
            annotationLabel: cell.annotationLabel
            onMenuRequested: cell.showMenu()
        }
    }
    Component {
        id: iconTile
        AssetTile {
            assetSource: cell
            tileStyle: cell.section.tileStyle
            annotated: cell.section.isSelectMode && cell.annotationLabel !== ""
            onClicked: cell.section.tapTile(cell.model.assetId)
        }
    }
    Component {
        id: sceneTile
        AssetTile {
            assetSource: cell
            tileStyle: cell.section.tileStyle
            onClicked: cell.section.openLinkedSceneTile(cell.model.assetId)
        }
    }
    Component {
        id: sceneTileExpanded
        SceneWidgetTileExpanded {
            asset: cell.asset
            look: cell.cellLook
            onClicked: cell.section.openLinkedSceneTile(cell.model.assetId)
        }
    }

    // Select mode: the cell's label at its top-leading corner. An empty loader is kept out of the
    // drawn tree like the others here, so the renderer does not walk it at every scroll.
    Loader {
        active: cell.section.isSelectMode && cell.annotationLabel !== ""
        visible: active && cell.tileShown
        x: 4 - 9
        y: 4 - 9
        z: 5
        sourceComponent: PopBadge { label: cell.annotationLabel }
    }

    // Select mode: the labels of the cell's marked rows (list items, table rows), each at its row's
    // top-leading corner, over the tile's content. Rows report their corners (BadgeAnchor).
    readonly property bool itemBadgeHost: true
    property var itemBadges: []
    function addItemBadge(anchor) {
        if (cell.itemBadges.indexOf(anchor) < 0)
            cell.itemBadges = cell.itemBadges.concat([anchor])
    }
    function dropItemBadge(anchor) {
        const at = cell.itemBadges.indexOf(anchor)
        if (at < 0)
            return
        const kept = cell.itemBadges.slice()
        kept.splice(at, 1)
        cell.itemBadges = kept
    }
    // Made only in select mode (a tile outside it has no badges to place).
    Loader {
        active: cell.section.isSelectMode
        visible: active && cell.tileShown
        z: 6
        sourceComponent: Item {
            Repeater {
                model: cell.section.isSelectMode && cell.drawnInFull ? cell.itemBadges : []
                delegate: PopBadge {
                    id: itemBadge
                    required property var modelData
                    objectName: "itemBadge"
                    size: 16
                    fontSize: 9
                    z: 6
                    label: modelData.label
                    property bool inside: true
                    visible: label !== "" && inside
                    // The row's corner in the cell, again each frame (rows scroll and move inside the tile).
                    function place() {
                        const p = itemBadge.modelData.mapToItem(cell, 0, 0)
                        itemBadge.x = p.x + 2 - itemBadge.size / 2
                        itemBadge.y = p.y + 4 - itemBadge.size / 2
                        itemBadge.inside = p.x >= 0 && p.y >= 0 && p.x <= cell.width && p.y <= cell.height
                    }
                    Component.onCompleted: itemBadge.place()
                    Connections {
                        target: cell.Window.window
                        function onAfterAnimating() { itemBadge.place() }
                    }
                }
            }
        }
    }

    // The context menu of icon and linked-scene tiles (content tiles ask for it themselves).
    TapHandler {
        enabled: cell.tileKind !== 0 && cell.tileShown
        acceptedButtons: Qt.RightButton
        onTapped: cell.showMenu()
    }

    HoverHandler {
        id: hover
        enabled: cell.tileShown
    }
    // While hovered (always for an interactive page), the tile's place in the window.
    Item {
        anchors.fill: parent
        visible: false
        readonly property bool measuring: hover.hovered || cell.look.alwaysCapturesFrame
        readonly property point origin: measuring
            ? (cell.x, cell.y, cell.body.viewportTick, cell.mapToItem(null, 0, 0)) : Qt.point(0, 0)
        onOriginChanged: if (measuring)
            cell.section.recordFrame(cell.model.assetId, origin.x, origin.y, cell.width, cell.height)
    }

    DragHandler {
        id: dragger
        enabled: cell.look.draggable && cell.drawnInFull && cell.tileShown
        target: null
        // No drag distance of its own: the desktop's, the one the page scrolls at. The tile is taken
        // by the move that would start a scroll, whatever the direction; with a longer distance, a
        // slow or slanted move up or down would pass the page's first and scroll it instead.
        onActiveChanged: {
            if (active) {
                if (cell.section.startDrag(cell.model.assetId))
                    cell.body.beginDrag(cell, centroid.scenePressPosition)
            } else if (cell.body.draggingCell === cell) {
                cell.body.endDrag()
            }
        }
        onCentroidChanged: if (active && cell.body.draggingCell === cell)
            cell.body.moveDrag(centroid.scenePosition)
    }

    // A tile of this grid being dragged, or files from elsewhere. Only a tile of this grid may be
    // dropped with the tile's key (text from elsewhere is refused); a note takes files (not while a
    // tile is being moved): they are uploaded and linked at the end of the note. Other cells refuse
    // files as they enter, so a delegate handed another cell reads nothing here.
    keys: ["application/x-tarvik-cell", "text/uri-list"]
    function movesTile(event) {
        return event.keys.indexOf("application/x-tarvik-cell") >= 0
    }
    // A tile of this grid coming over this one (no tile drag running: refused).
    function tileEntered(event) {
        if (!cell.tileShown || cell.section.draggedAssetId === "") {
            event.accepted = false
            return
        }
        cell.section.dragOver(cell.model.assetId, event.x)
    }
    function tileDropped(drop) {
        cell.section.drop()
        drop.accept(Qt.MoveAction)
    }
    onEntered: (event) => {
        if (!cell.tileShown) {
            event.accepted = false
        } else if (cell.movesTile(event)) {
            cell.tileEntered(event)
        } else if (cell.asset.type !== "tarvik/note" || cell.section.draggedAssetId !== "" || !event.hasUrls) {
            event.accepted = false
        }
    }
    onPositionChanged: (event) => {
        if (cell.movesTile(event))
            cell.section.dragOver(cell.model.assetId, event.x)
    }
    onDropped: (drop) => {
        if (cell.movesTile(drop)) {
            cell.tileDropped(drop)
        } else if (cell.section.draggedAssetId === "" && CellSheets.dropFilesOnNote(drop.urls, cell.asset, cell.section.sceneId)) {
            drop.accept(Qt.CopyAction)
        }
    }

    // A delegate is reused for another tile when its own leaves the window: a drag of the tile it
    // drew ends as if the delegate had gone. Listened to only while this tile is dragged, so a
    // handover runs nothing here.
    Connections {
        target: cell.body.draggingCell === cell ? cell : null
        function onAssetChanged() {
            if (cell.model.assetId !== cell.section.draggedAssetId)
                cell.body.endDrag()
        }
    }
    Component.onDestruction: if (cell.body.draggingCell === cell) cell.body.endDrag()

    // While a tile of the page is dragged, a page drawn in a tile (a browser cell, a web widget)
    // would take the drag over it for its own: this layer over the whole tile takes it instead. A
    // tile of this grid moves beside this one; a tile of another section is taken as well (refused,
    // it would pass on to the page beneath) and, dropped, handed to the section, which moves it to
    // its layer as a drop beside the tiles would. Kept out of the drawn tree while no tile is
    // dragged, like the other loaders here.
    Loader {
        anchors.fill: parent
        z: 99
        active: cell.body.tileDragged && cell.tileShown
        visible: active
        sourceComponent: DropArea {
            keys: ["application/x-tarvik-cell"]
            readonly property bool fromElsewhere: cell.section.draggedAssetId === ""
            onEntered: (event) => {
                if (!fromElsewhere)
                    cell.tileEntered(event)
            }
            onPositionChanged: (event) => {
                if (!fromElsewhere)
                    cell.section.dragOver(cell.model.assetId, event.x)
            }
            onDropped: (drop) => {
                if (fromElsewhere)
                    cell.body.dropFromElsewhere(drop)
                else
                    cell.tileDropped(drop)
            }
        }
    }

    // Last in paint order and always shown, it draws nothing: the scene graph takes a hidden
    // tile's nodes out of the cell only when a shown part follows them (with none, they would stay
    // in the drawn tree, and the renderer would walk them at every frame).
    Item {
        z: 100
    }
}
