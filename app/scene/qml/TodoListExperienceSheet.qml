import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Cells
import Tarvik.Scene
import Tarvik.Widgets

// A to-do list in full, drawn and edited by its experience page, with the editable cell's toolbar
// menu and a close button in the top trailing corner. Leaving it saves an edit the page is still
// waiting to send.
Rectangle {
    id: root
    property widgetAsset asset
    property string sceneId
    // The host's callbacks for the menu: "updateViewConfig", "setAssetLayer", "deleteAsset",
    // "removeAsset".
    property var offeredCallbacks: []
    signal dismissed()
    signal updateViewConfigRequested(var asset, var viewConfig)
    signal setAssetLayerRequested(string assetId, var layer)
    signal deleteAssetRequested(string assetId)
    signal removeAssetRequested(string assetId)

    objectName: "todoListExperienceSheet"
    implicitWidth: 880
    implicitHeight: 720
    color: Theme.dark ? "#17150F" : "#EAE5DA"

    AssetExperienceHost {
        id: page
        anchors.fill: parent
        experience: "tarvik/todolist"
        asset: root.asset
        sceneId: root.sceneId
        editable: true
        fullscreen: true
    }

    Row {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        spacing: 8
        // The editable cell's toolbar menu (its place stays when it has nothing to offer).
        Rectangle {
            width: 44
            height: 44
            radius: 22
            color: toolbarMenu.shown ? Theme.withAlpha(TKPalette.surface, 0.92) : "transparent"
            border.width: toolbarMenu.shown ? 1 : 0
            border.color: Theme.withAlpha(Theme.dark ? "#302D27" : "#DBD5C8", 0.45)
            EditableAssetToolbarMenu {
                id: toolbarMenu
                anchors.fill: parent
                asset: root.asset
                offeredCallbacks: root.offeredCallbacks
                onUpdateViewConfigRequested: function (asset, viewConfig) { root.updateViewConfigRequested(asset, viewConfig) }
                onSetAssetLayerRequested: function (assetId, layer) { root.setAssetLayerRequested(assetId, layer) }
                onDeleteAssetRequested: function (assetId) { root.deleteAssetRequested(assetId) }
                onRemoveAssetRequested: function (assetId) { root.removeAssetRequested(assetId) }
            }
        }
        Rectangle {
            width: 44
            height: 44
            radius: 22
            color: Theme.withAlpha(TKPalette.surface, 0.92)
            border.width: 1
            border.color: Theme.withAlpha(Theme.dark ? "#302D27" : "#DBD5C8", 0.45)
            ChromeButton {
                objectName: "todoSheetClose"
                anchors.fill: parent
                symbol: "xmark"
                symbolSize: 13
                text: qsTr("Close")
                onClicked: root.dismissed()
            }
        }
    }

    Component.onDestruction: page.host.flush()
}
