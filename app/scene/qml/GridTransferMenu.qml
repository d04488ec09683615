import QtQuick
import QtQuick.Controls
import Tarvik.Scene

// "Copy to Scene" or "Move to Scene": one entry per target scene, then "Other World…" when the
// page can pick a target elsewhere.
Menu {
    id: menu
    required property AssetGridSectionModel section
    property string assetId
    property bool copy: true

    Instantiator {
        model: menu.section.transferTargetScenes
        delegate: MenuItem {
            required property var modelData
            text: modelData.name
            onTriggered: menu.section.transfer(menu.assetId, modelData.id, menu.copy)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
    MenuSeparator {
        visible: menu.section.availableActions.onTransferAssetElsewhere ?? false
        height: visible ? implicitHeight : 0
    }
    MenuItem {
        visible: menu.section.availableActions.onTransferAssetElsewhere ?? false
        height: visible ? implicitHeight : 0
        text: qsTr("Other World\u2026")
        onTriggered: menu.section.transferElsewhere(menu.assetId, menu.copy)
    }
}
