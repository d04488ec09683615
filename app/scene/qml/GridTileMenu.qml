import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Scene

// The menu of one tile, shared by every tile of a section: set the cell and pop it up. Linked
// scenes get their own entries ("Open Scene" first); every other cell the grid's entries. An entry
// (or a submenu) whose callback the page did not set is left out, not shown disabled.
Menu {
    id: root
    required property AssetGridSectionModel section
    property string assetId
    property bool linkedScene: false
    property bool webView: false
    property bool titleHidden: false
    property bool interactive: false
    property bool regularWidth: true

    // Read again each time the menu opens (the section's answers are not bindable).
    property int revision: 0
    readonly property var actions: section.availableActions
    readonly property var size: { root.revision; return root.section.currentSize(root.assetId) }
    readonly property bool canMove: { root.revision; return !root.linkedScene && root.section.canMoveToEdge() }
    readonly property bool canTransfer: { root.revision; return root.section.canTransfer() }
    // {destructive: "delete" | "remove" | "", select: "select" | "deselect" | "", views: [...]}
    readonly property var facts: { root.revision; return root.section.menuFacts(root.assetId) }
    readonly property bool cellEntries: !root.linkedScene
    readonly property var views: root.cellEntries ? (root.facts.views ?? []) : []

    function openFor(id, look, linkedScene) {
        root.assetId = id
        root.linkedScene = linkedScene
        root.webView = look.isWebView ?? false
        root.titleHidden = look.headerHidden ?? false
        root.interactive = look.webviewInteractive ?? false
        root.revision++
        root.showSubmenu(viewsMenu, root.views.length > 0)
        root.showSubmenu(copyMenu, root.canTransfer)
        root.showSubmenu(moveMenu, root.canTransfer)
        root.popup()
    }
    // A submenu's entry in this menu, shown or left out.
    function showSubmenu(submenu, shown) {
        for (let i = 0; i < root.count; ++i) {
            const entry = root.itemAt(i)
            if (entry && entry.subMenu === submenu) {
                entry.visible = shown
                entry.height = shown ? entry.implicitHeight : 0
            }
        }
    }

    // The entries made for the submenus: their symbol before the title.
    delegate: JobMenuItem {
        symbol: subMenu ? (subMenu.symbol ?? "") : ""
    }

    JobMenuItem {
        visible: root.linkedScene
        height: visible ? implicitHeight : 0
        symbol: "arrow.right.circle"
        text: qsTr("Open Scene")
        onTriggered: root.section.openLinkedScene(root.assetId)
    }
    MenuSeparator {
        visible: root.linkedScene
        height: visible ? implicitHeight : 0
    }

    JobMenuItem {
        objectName: "tileMenuSelect"
        visible: root.cellEntries && (root.facts.select ?? "") !== ""
        height: visible ? implicitHeight : 0
        symbol: root.facts.select === "deselect" ? "checkmark.circle.fill" : "checkmark.circle"
        text: root.facts.select === "deselect" ? qsTr("Deselect") : qsTr("Select")
        onTriggered: root.section.selectFromMenu(root.assetId)
    }
    JobMenuItem {
        objectName: "tileMenuEdit"
        visible: root.cellEntries && (root.actions.onEditAsset ?? false)
        height: visible ? implicitHeight : 0
        symbol: "pencil"
        text: qsTr("Edit Widget")
        onTriggered: root.section.editAsset(root.assetId)
    }

    Menu {
        id: sizeMenu
        readonly property string symbol: "square.grid.2x2"
        title: qsTr("Size")
        GridSizeItem {
            owner: root
            name: qsTr("Icon")
            cols: 1
            rows: 1
        }
        GridSizeItem {
            owner: root
            name: qsTr("Row")
            cols: 4
            rows: 1
        }
        GridSizeItem {
            owner: root
            name: qsTr("Small")
            cols: 2
            rows: 2
        }
        GridSizeItem {
            owner: root
            name: qsTr("Medium")
            cols: 4
            rows: 2
        }
        GridSizeItem {
            owner: root
            name: qsTr("Large")
            cols: 4
            rows: 4
        }
        GridSizeItem {
            visible: root.regularWidth
            height: visible ? implicitHeight : 0
            owner: root
            name: qsTr("Extra Large")
            cols: 8
            rows: 4
        }
    }

    JobMenuItem {
        visible: root.canMove
        height: visible ? implicitHeight : 0
        enabled: { root.revision; return root.section.canMoveToTop(root.assetId) }
        symbol: "arrow.up.to.line"
        text: qsTr("Move to Top")
        onTriggered: { root.section.moveToEdge(root.assetId, true); releaseTimer.restart() }
    }
    JobMenuItem {
        visible: root.canMove
        height: visible ? implicitHeight : 0
        enabled: { root.revision; return root.section.canMoveToBottom(root.assetId) }
        symbol: "arrow.down.to.line"
        text: qsTr("Move to Bottom")
        onTriggered: { root.section.moveToEdge(root.assetId, false); releaseTimer.restart() }
    }
    JobMenuItem {
        visible: root.cellEntries && (root.actions.onUpdateViewConfig ?? false)
        height: visible ? implicitHeight : 0
        symbol: root.titleHidden ? "eye" : "eye.slash"
        text: root.titleHidden ? qsTr("Show Title") : qsTr("Hide Title")
        onTriggered: root.section.setHideTitle(root.assetId, !root.titleHidden)
    }
    JobMenuItem {
        visible: root.cellEntries && root.webView && (root.actions.onUpdateViewConfig ?? false)
        height: visible ? implicitHeight : 0
        symbol: root.interactive ? "hand.raised" : "hand.tap"
        text: root.interactive ? qsTr("Make Static") : qsTr("Make Interactive")
        onTriggered: root.section.setInteractive(root.assetId, !root.interactive)
    }

    // Further views of the cell's data, each made into a cell of its own.
    Menu {
        id: viewsMenu
        readonly property string symbol: "plus.square.on.square"
        title: qsTr("Add View")
        Instantiator {
            model: root.views
            delegate: JobMenuItem {
                required property var modelData
                symbol: modelData.icon
                text: modelData.name
                onTriggered: root.section.addWidgetView(root.assetId, modelData.id)
            }
            onObjectAdded: (index, object) => viewsMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => viewsMenu.removeItem(object)
        }
    }

    MenuSeparator {
        visible: root.canTransfer
        height: visible ? implicitHeight : 0
    }
    GridTransferMenu {
        id: copyMenu
        readonly property string symbol: "doc.on.doc"
        section: root.section
        assetId: root.assetId
        copy: true
        title: qsTr("Copy to Scene")
    }
    GridTransferMenu {
        id: moveMenu
        readonly property string symbol: "arrowshape.turn.up.right"
        section: root.section
        assetId: root.assetId
        copy: false
        title: qsTr("Move to Scene")
    }

    // The last group: a note, a to-do list or a file is deleted for good (after the page asks);
    // any other cell is removed from this scene.
    MenuSeparator {
        visible: (root.facts.destructive ?? "") !== ""
        height: visible ? implicitHeight : 0
    }
    JobMenuItem {
        objectName: "tileMenuDelete"
        visible: root.cellEntries && root.facts.destructive === "delete"
        height: visible ? implicitHeight : 0
        destructive: true
        symbol: "trash"
        text: qsTr("Delete")
        onTriggered: root.section.deleteAsset(root.assetId)
    }
    JobMenuItem {
        objectName: "tileMenuRemove"
        visible: (root.linkedScene ? (root.actions.onRemoveAsset ?? false) : root.facts.destructive === "remove")
        height: visible ? implicitHeight : 0
        destructive: true
        symbol: "minus.circle"
        text: qsTr("Remove")
        onTriggered: root.section.remove(root.assetId)
    }

    // A move to the top or the bottom holds its order only while the tiles move there.
    Timer {
        id: releaseTimer
        interval: 100
        onTriggered: root.section.releaseLocalOrder()
    }
}
