import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Cells

// A cell's detail sheet as a floating sheet shows it, over a dimmed page.
Rectangle {
    id: root
    required property var context
    property bool docked: false
    property bool hosted: true
    property string tapItem: ""
    property bool openMenu: false
    color: TKPalette.secondaryBackground

    QtObject {
        id: floating
        readonly property bool isDocked: root.docked
        readonly property bool canToggleDock: true
        function close() {}
        function toggleDock() {}
    }

    WidgetDetailSheet {
        id: sheet
        x: root.docked ? root.width - width : (root.width - width) / 2
        y: root.docked ? 0 : (root.height - height) / 2
        width: root.docked ? Math.min(460, root.width) : root.width * 0.9
        height: root.docked ? root.height : root.height * 0.95
        cornerRadius: root.docked ? 0 : 12
        context: root.context
        sceneId: "s-launch"
        environment: root.hosted ? floating : null
        offeredCallbacks: ["itemAction", "addItemAsAsset", "editAsset", "deleteAsset", "removeAsset", "setAssetLayer"]
    }
    Timer {
        running: root.tapItem.length > 0
        interval: 50
        onTriggered: sheet.model.tapToolbarItem(root.tapItem)
    }
    Timer {
        running: root.openMenu
        interval: 50
        onTriggered: {
            const button = root.findMenuButton(sheet)
            if (button)
                button.clicked()
        }
    }
    function findMenuButton(item) {
        if (item.objectName === "detailCellMenuButton" && item.visible)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = root.findMenuButton(item.children[i])
            if (found)
                return found
        }
        return null
    }
}
