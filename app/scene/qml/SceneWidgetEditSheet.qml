import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Cells
import Tarvik.Scene

// The widget edit sheet of the page's cell, over the page: a note's editor (at least 600 × 500,
// ideally 880 × 720) or the swap view. Its callbacks go to the page's own actions; a delete or a
// removal closes the sheet first, through the page.
KitSheet {
    id: root
    radius: 16
    fill: TKPalette.background
    edge: TKPalette.border
    closesOnClickBeside: true
    required property ScenePageModel page
    readonly property var cell: root.page.editingAsset
    // A cell with configuration fields is edited in the configuration editor (SceneWidgetConfigSheet).
    readonly property bool presented: root.page.presentedSheet === "widgetEdit" && root.cell !== undefined
                                      && root.cell !== null && CellSheets.widgetEditContent(root.cell) !== "configuration"
    onPresentedChanged: root.presented ? root.open() : root.close()
    Component.onCompleted: if (root.presented) root.open()
    anchors.centerIn: parent
    readonly property bool isNote: root.cell !== undefined && root.cell !== null && root.cell.type === "tarvik/note"
    // A to-do list opens its experience sheet where the program can show one.
    readonly property bool isTodo: root.cell !== undefined && root.cell !== null
                                   && root.cell.type === "tarvik/todolist" && Experiences.available
    readonly property bool large: root.isNote || root.isTodo
    width: root.large ? Math.max(Math.min(880, parent.width - 48), Math.min(600, parent.width))
                       : Math.min(520, parent.width - 48)
    height: root.large ? Math.max(Math.min(720, parent.height - 48), Math.min(500, parent.height))
                        : Math.min(560, parent.height - 48)
    padding: 0
    onClosed: if (root.presented) root.page.dismissSheet()
    contentItem: Item {
        clip: true
        Loader {
            anchors.fill: parent
            active: root.presented && root.cell !== undefined && root.cell !== null
            sourceComponent: root.isTodo ? todoSheet : editSheet
        }
        Component {
            id: todoSheet
            TodoListExperienceSheet {
                asset: root.cell
                sceneId: root.page.sceneId
                offeredCallbacks: ["updateViewConfig", "setAssetLayer", "deleteAsset", "removeAsset"]
                onDismissed: root.close()
                onUpdateViewConfigRequested: function (asset, viewConfig) { root.page.updateViewConfigOf(asset.id, viewConfig) }
                onSetAssetLayerRequested: function (assetId, layer) { root.page.moveToLayer(assetId, layer) }
                onDeleteAssetRequested: function (assetId) { root.page.closeThenRun(CellAction.DeleteAsset, assetId) }
                onRemoveAssetRequested: function (assetId) { root.page.closeThenRun(CellAction.RemoveAsset, assetId) }
            }
        }
        Component {
            id: editSheet
            WidgetEditSheet {
                asset: root.cell
                sceneId: root.page.sceneId
                allAssets: root.page.editSheetAssets()
                autoFocus: root.page.editingAutoFocus
                offeredCallbacks: ["updateViewConfig", "setAssetLayer", "deleteAsset", "removeAsset"]
                onDismissRequested: root.close()
                onUpdateViewConfigRequested: function (asset, viewConfig) { root.page.updateViewConfigOf(asset.id, viewConfig) }
                onSetAssetLayerRequested: function (assetId, layer) { root.page.moveToLayer(assetId, layer) }
                onDeleteAssetRequested: function (assetId) { root.page.closeThenRun(CellAction.DeleteAsset, assetId) }
                onRemoveAssetRequested: function (assetId) { root.page.closeThenRun(CellAction.RemoveAsset, assetId) }
            }
        }
    }
}
