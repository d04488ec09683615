import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Cells

// The sheet in which one cell is edited: a note opens its editor, a cell of any other kind without
// configuration fields the swap view ("Edit Widget"). The to-do sheet and the configuration editor
// are not on this computer yet.
Item {
    id: root
    required property widgetAsset asset
    property string sceneId
    property var allAssets: []
    property bool autoFocus: false
    // The host's callbacks for the note editor's menu.
    property var offeredCallbacks: []

    signal dismissRequested()
    signal saved()
    signal updateViewConfigRequested(var asset, var viewConfig)
    signal setAssetLayerRequested(string assetId, var layer)
    signal deleteAssetRequested(string assetId)
    signal removeAssetRequested(string assetId)

    readonly property WidgetEditSheetModel model: CellSheets.makeEditSheet(root)
    objectName: "widgetEditSheet"
    Binding { target: root.model; property: "asset"; value: root.asset }
    Binding { target: root.model; property: "sceneId"; value: root.sceneId }
    Binding { target: root.model; property: "allAssets"; value: root.allAssets }

    Loader {
        anchors.fill: parent
        active: root.model.asset.valid
        sourceComponent: root.model.content === "note" ? note
                         : root.model.content === "swap" ? swap : notYet
    }
    Component {
        id: note
        NoteEditorSheet {
            asset: root.asset
            sceneId: root.sceneId
            autoFocus: root.autoFocus
            embedded: false
            offeredCallbacks: root.offeredCallbacks
            onSaved: root.saved()
            onDismissRequested: root.dismissRequested()
            onUpdateViewConfigRequested: function (asset, viewConfig) { root.updateViewConfigRequested(asset, viewConfig) }
            onSetAssetLayerRequested: function (assetId, layer) { root.setAssetLayerRequested(assetId, layer) }
            onDeleteAssetRequested: function (assetId) { root.deleteAssetRequested(assetId) }
            onRemoveAssetRequested: function (assetId) { root.removeAssetRequested(assetId) }
        }
    }
    Component {
        id: swap
        WidgetAssetSwapView {
            sheet: root.model
            onDismissRequested: root.dismissRequested()
        }
    }
    Component {
        id: notYet
        DetailPlaceholderCard {
            title: root.asset.name
            message: qsTr("This part of Tarvik isn't available on this computer yet.")
        }
    }
}
