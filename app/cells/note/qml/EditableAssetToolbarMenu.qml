import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Cells

// The ellipsis button and menu of a sheet that edits a cell in place. Changes go to the host through
// the signals. Delete and remove are handed on at once: the host's own model closes the sheet and
// then acts (the menu and the sheet are gone by then).
Item {
    id: root
    required property widgetAsset asset
    property var offeredCallbacks: []
    signal updateViewConfigRequested(var asset, var viewConfig)
    signal setAssetLayerRequested(string assetId, var layer)
    signal deleteAssetRequested(string assetId)
    signal removeAssetRequested(string assetId)

    EditableAssetMenuModel {
        id: menuModel
        asset: root.asset
        offeredCallbacks: root.offeredCallbacks
        // The window's horizontal size class: regular from the width where the compact layout ends.
        regularWidth: root.Window.width >= 640
    }
    // Whether the menu has anything to offer (it draws nothing otherwise).
    readonly property bool shown: menuModel.shown
    visible: menuModel.shown
    implicitWidth: 44
    implicitHeight: 44

    ChromeButton {
        id: button
        objectName: "editableAssetMenuButton"
        anchors.fill: parent
        symbol: "ellipsis"
        symbolSize: 15
        tint: TKPalette.textSecondary
        text: qsTr("More")
        // Opened under the button, its trailing edge on the button's.
        onClicked: menu.popup(button, button.width - menu.width, button.height)
    }
    WidgetMenuView {
        id: menu
        objectName: "editableAssetMenu"
        entries: menuModel.entries
        choose: function (action, value) {
            const asset = root.asset
            if (action === "setSize" || action === "setHideTitle" || action === "setInteractive") {
                root.updateViewConfigRequested(asset, menuModel.viewConfig(action, value))
            } else if (action === "setAssetLayer") {
                root.setAssetLayerRequested(asset.id, value)
            } else if (CellSheets.runAssetMenuEntry(asset, action, value)) {
                // links and the share link, run by the cells' own services
            } else if (action === "deleteAsset") {
                root.deleteAssetRequested(asset.id)
            } else if (action === "removeAsset") {
                root.removeAssetRequested(asset.id)
            }
        }
    }
}
