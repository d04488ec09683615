import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Cells
import Tarvik.Scene

// The cell a tile opened, in its detail sheet floating over the window from the tile's place (or
// docked at the trailing edge). The sheet follows the live cell through the section's context and
// hands its callbacks to the section's own actions.
FloatingSheet {
    id: host
    required property AssetGridSectionModel section
    // A to-do list's own sheet shows instead.
    property bool todoShown: false

    item: host.todoShown ? null : section.widgetDetailContext
    focusTarget: section.focusTarget
    trailingInset: section.sheetTrailingInset
    onCleared: section.closeWidgetDetail()
    sourceFrame: function (context) {
        const f = host.section.frame(context.assetId)
        if (!f)
            return null
        const p = host.mapFromItem(null, f.x, f.y)
        return Qt.rect(p.x, p.y, f.width, f.height)
    }
    content: Component {
        WidgetDetailSheet {
            id: detail
            required property var sheetItem
            required property var sheet
            readonly property var actions: host.section.availableActions
            context: host.section.widgetDetailContext ?? sheetItem
            sceneId: sheetItem.sceneId
            environment: sheet
            offeredCallbacks: {
                const offered = []
                if (detail.actions.onItemAction) offered.push("itemAction")
                if (detail.actions.onAddItemAsAsset) offered.push("addItemAsAsset")
                if (detail.actions.onUpdateViewConfig) offered.push("updateViewConfig")
                if (detail.actions.onEditAsset) offered.push("editAsset")
                if (detail.actions.onDeleteAsset) offered.push("deleteAsset")
                if (detail.actions.onRemoveAsset) offered.push("removeAsset")
                if (detail.actions.layerMove) offered.push("setAssetLayer")
                return offered
            }
            onCallbackRequested: function (action, assetId) {
                if (action === CellAction.EditAsset)
                    host.section.editAsset(assetId)
                else if (action === CellAction.DeleteAsset)
                    host.section.deleteAsset(assetId)
                else if (action === CellAction.RemoveAsset)
                    host.section.remove(assetId)
            }
            onItemActionRequested: function (assetId, itemId, actionId) {
                host.section.itemAction(assetId, itemId, actionId)
            }
            onAddItemAsAssetRequested: function (assetId, itemId) { host.section.addItemAsAsset(assetId, itemId) }
            onSetAssetLayerRequested: function (assetId, layer) { host.section.moveToLayer(assetId, layer) }
            onUpdateViewConfigRequested: function (asset, viewConfig) {
                host.section.updateViewConfig(asset.id, viewConfig)
            }
        }
    }
}
