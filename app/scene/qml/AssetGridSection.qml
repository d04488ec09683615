import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Cells
import Tarvik.Scene

// One group of a scene's cells on the scene page: its schedules, its jobs strips, its title and
// the grid of its other cells (or the loading skeleton). Delegates exist only for tiles near the
// visible part of `scrollArea`; tiles further off are created as the page scrolls to them.
//
//   AssetGridSection {
//       width: parent.width
//       section: pageModel.cellsSection     // an AssetGridSectionModel the page fills
//       scrollArea: pageFlickable           // the page's scroll view, or null
//   }
Column {
    id: root
    required property AssetGridSectionModel section
    // The scroll view that holds the section; without one nothing is windowed.
    property Flickable scrollArea: null
    readonly property real viewportHeight: scrollArea ? scrollArea.height : 0
    // The tile being dragged on the page, shared by its sections; without one, only this grid's
    // own drags lay the tiles' drop layers.
    property PageTileDrag tileDrag: null

    // A tile of another section dropped on a tile of this grid: for the section to take.
    signal tileDroppedFromElsewhere(var drop)

    spacing: 12

    // Opens a tile's menu at a point of the grid (the tiles open theirs at the pointer).
    function openTileMenu(assetId, x, y) {
        tileMenu.openAt(assetId, x, y)
    }

    // Tells the section where its grid is in the scroll view as the page scrolls, resizes or moves.
    SectionViewport {
        id: viewport
        section: root.section
        grid: gridBody
        scrollArea: root.scrollArea
    }
    Component.onCompleted: viewport.place()
    // Tiles handed other cells leave script garbage behind; collected while the page rests, it
    // does not pile up until the engine stops a later scroll step to collect it. Once a rest for
    // all the page's sections: the last of them to rest collects.
    Connections {
        target: root.section.window
        function onAllRestedAfterWork() { gc() }
    }

    GridScheduleSection {
        visible: root.section.schedules.length > 0
        width: root.width
        section: root.section
    }

    Repeater {
        model: root.section.runners
        delegate: GridJobsStrip {
            id: runner
            required property var modelData
            width: root.width
            asset: modelData
            section: root.section
            // Read again as the page scrolls and as the strip moves or grows.
            onScreen: {
                if (!root.scrollArea)
                    return true
                // The strip and the grid are both in this column.
                const top = viewport.gridTop - gridBody.y + runner.y
                return top < root.viewportHeight && top + runner.height > 0
            }
        }
    }

    GridSectionHeader {
        visible: root.section.sectionTitle !== ""
        width: root.width
        title: root.section.sectionTitle
        canAdd: root.section.availableActions.onAddAsset ?? false
        onAddRequested: root.section.addAsset()
    }

    Loader {
        readonly property bool jobs: root.section.loadingStyle === AssetGridSectionModel.Jobs
        active: root.section.showsSkeleton
        visible: active
        // The jobs row keeps its own margins.
        x: jobs ? 0 : 16
        width: jobs ? root.width : root.width - 32
        sourceComponent: jobs ? jobsSkeleton : widgetSkeleton
    }
    Component {
        id: widgetSkeleton
        GridLoadingSkeleton {
            section: root.section
            onWidthChanged: root.section.setSkeletonWidth(width)
            Component.onCompleted: root.section.setSkeletonWidth(width)
        }
    }
    Component {
        id: jobsSkeleton
        JobsWidgetLoadingRow { }
    }

    // The grid: tiles placed at the frames the layout gives them.
    Item {
        id: gridBody
        visible: root.section.gridCount > 0
        x: 16
        width: root.width - 32
        height: visible ? root.section.grid.contentHeight : 0

        // Counts the places told to the section: what follows the page reads it.
        readonly property int viewportTick: viewport.tick
        property Item draggingCell: null
        property point grabOffset
        // A tile of this grid or of another section of the page is being dragged.
        readonly property bool tileDragged: draggingCell !== null
                                            || (root.tileDrag !== null && root.tileDrag.cell !== null)

        function beginDrag(cell, scenePress) {
            draggingCell = cell
            if (root.tileDrag)
                root.tileDrag.cell = cell
            const local = cell.mapFromItem(null, scenePress.x, scenePress.y)
            grabOffset = Qt.point(local.x, local.y)
            ghost.width = cell.width
            ghost.height = cell.height
            moveDrag(scenePress)
            ghost.Drag.active = true
        }
        function moveDrag(scenePoint) {
            const p = gridBody.mapFromItem(null, scenePoint.x, scenePoint.y)
            ghost.x = p.x - grabOffset.x
            ghost.y = p.y - grabOffset.y
        }
        function endDrag() {
            ghost.Drag.drop()
            ghost.Drag.active = false
            if (root.tileDrag && root.tileDrag.cell === draggingCell)
                root.tileDrag.cell = null
            draggingCell = null
            // A drag that ends anywhere but on a tile of this grid (another section, nowhere) ends
            // without a new order here.
            if (root.section.draggedAssetId !== "")
                root.section.cancelDrag()
        }
        function dropFromElsewhere(drop) {
            root.tileDroppedFromElsewhere(drop)
        }
        function showMenu(assetId, look, linkedScene) {
            tileMenu.openFor(assetId)
        }

        Repeater {
            model: root.section.window
            delegate: GridCell {
                section: root.section
                body: gridBody
            }
        }

        // What follows the pointer during a drag; the drop areas of the tiles see its hot spot.
        Rectangle {
            id: ghost
            visible: Drag.active
            z: 10
            radius: 12
            color: Theme.withAlpha(TKPalette.accent, 0.10)
            border.color: TKPalette.accent
            border.width: 1.5
            // The dragged cell's id travels in the ghost itself (drop.source.cellId): an
            // internal drag carries no mime data to the drop areas.
            readonly property string cellId: root.section.draggedAssetId
            Drag.keys: ["application/x-tarvik-cell", "text/plain"]
            Drag.supportedActions: Qt.MoveAction
            Drag.proposedAction: Qt.MoveAction
            Drag.hotSpot: gridBody.grabOffset
            Drag.mimeData: { "text/plain": root.section.draggedAssetId }
        }

        GridTileMenu {
            id: tileMenu
            section: root.section
        }
    }

    // The sheets a tile's menu opens, and the alert that makes a new layer for a waiting cell. Each
    // is made the first time the section asks for it, then kept: the alert goes on to say why a
    // creation failed after its naming alert has closed, and a sheet closes as it always did. The
    // loaders take no place in the column; their items lie in the overlay.
    KeptLoader {
        wanted: !!(root.section.cellFactsContext || root.section.versionTimelineContext
                   || root.section.cellShareContext || root.section.codeViewerContext)
        sourceComponent: GridCellSheets {
            section: root.section
        }
    }
    KeptLoader {
        wanted: root.section.pendingNewLayerAssetId !== ""
        sourceComponent: NewLayerAlert {
            sceneId: root.section.sceneId
            presented: root.section.pendingNewLayerAssetId !== ""
            subject: root.section.pendingNewLayerAssetId
            onDismissed: root.section.clearPendingNewLayer()
            onCreated: function (slug, subject) { root.section.moveToLayer(subject, slug) }
        }
    }

    // The detail sheet of the cell last tapped, over the whole window. An item in the overlay, not
    // a popup: a popup of the window's size would keep every press from the page beneath, also
    // while the sheet is docked beside it. The sheet keeps the pointer itself. Made the first time
    // a tile of the section opens it, then kept (it closes as it always did): made with every
    // section, its sheet, shadow and animations were most of what a section cost to make. The
    // loader takes no place in the column; its item lies in the overlay.
    KeptLoader {
        wanted: root.section.widgetDetailContext !== undefined
        sourceComponent: Item {
            parent: Overlay.overlay
            x: 0
            y: 0
            width: parent ? parent.width : 0
            height: parent ? parent.height : 0
            visible: root.section.widgetDetailContext !== undefined || detail.presented
            Item {
                id: sheets
                anchors.fill: parent
                // A to-do list opens in its own sheet where its experience page can be shown.
                readonly property var context: root.section.widgetDetailContext
                readonly property bool todo: context !== undefined && context !== null && Experiences.available
                                             && Experiences.gridExperience(context.asset) !== ""
                GridCellDetail {
                    id: detail
                    anchors.fill: parent
                    section: root.section
                    todoShown: parent.todo
                }
                Rectangle {
                    anchors.fill: parent
                    visible: parent.todo
                    color: Theme.withAlpha("#000000", 0.25)
                    TapHandler { onTapped: root.section.closeWidgetDetail() }
                }
                Loader {
                    id: todoSheet
                    active: sheets.todo
                    anchors.centerIn: parent
                    width: Math.min(880, Math.max(600, parent.width - 48))
                    height: Math.min(720, Math.max(500, parent.height - 48))
                    sourceComponent: TodoListExperienceSheet {
                        readonly property var actions: root.section.availableActions
                        sceneId: root.section.sceneId
                        offeredCallbacks: {
                            const offered = []
                            if (actions.onUpdateViewConfig) offered.push("updateViewConfig")
                            if (actions.layerMove) offered.push("setAssetLayer")
                            if (actions.onDeleteAsset) offered.push("deleteAsset")
                            if (actions.onRemoveAsset) offered.push("removeAsset")
                            return offered
                        }
                        onDismissed: root.section.closeWidgetDetail()
                        onUpdateViewConfigRequested: function (asset, viewConfig) { root.section.updateViewConfig(asset.id, viewConfig) }
                        onSetAssetLayerRequested: function (assetId, layer) { root.section.moveToLayer(assetId, layer) }
                        onDeleteAssetRequested: function (assetId) { root.section.closeThenRun(CellAction.DeleteAsset, assetId) }
                        onRemoveAssetRequested: function (assetId) { root.section.closeThenRun(CellAction.RemoveAsset, assetId) }
                    }
                    onLoaded: item.asset = sheets.context.asset
                }
                // The live cell while the sheet shows.
                Connections {
                    target: root.section
                    function onWidgetDetailContextChanged() {
                        const context = root.section.widgetDetailContext
                        if (todoSheet.item && context)
                            todoSheet.item.asset = context.asset
                    }
                }
            }
        }
    }
}
