import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Scene

// The menu of one tile, shared by every tile of a section: set the cell and pop it up. Linked
// scenes get their own entries ("Open Scene" first); every other cell the grid's entries. An entry
// whose callback the page did not set is left out.
Menu {
    id: menu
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
    readonly property var size: { menu.revision; return menu.section.currentSize(menu.assetId) }
    readonly property bool canMove: { menu.revision; return !menu.linkedScene && menu.section.canMoveToEdge() }
    readonly property bool canTransfer: { menu.revision; return menu.section.canTransfer() }

    function openFor(id, look, linkedScene) {
        menu.assetId = id
        menu.linkedScene = linkedScene
        menu.webView = look.isWebView ?? false
        menu.titleHidden = look.headerHidden ?? false
        menu.interactive = look.webviewInteractive ?? false
        menu.revision++
        menu.popup()
    }

    MenuItem {
        visible: menu.linkedScene
        height: visible ? implicitHeight : 0
        text: qsTr("Open Scene")
        onTriggered: menu.section.openLinkedScene(menu.assetId)
    }
    MenuSeparator {
        visible: menu.linkedScene
        height: visible ? implicitHeight : 0
    }

    Menu {
        id: sizeMenu
        title: qsTr("Size")
        GridSizeItem {
            owner: menu
            name: qsTr("Icon")
            cols: 1
            rows: 1
        }
        GridSizeItem {
            owner: menu
            name: qsTr("Row")
            cols: 4
            rows: 1
        }
        GridSizeItem {
            owner: menu
            name: qsTr("Small")
            cols: 2
            rows: 2
        }
        GridSizeItem {
            owner: menu
            name: qsTr("Medium")
            cols: 4
            rows: 2
        }
        GridSizeItem {
            owner: menu
            name: qsTr("Large")
            cols: 4
            rows: 4
        }
        GridSizeItem {
            visible: menu.regularWidth
            height: visible ? implicitHeight : 0
            owner: menu
            name: qsTr("Extra Large")
            cols: 8
            rows: 4
        }
    }

    MenuItem {
        visible: menu.canMove
        height: visible ? implicitHeight : 0
        enabled: { menu.revision; return menu.section.canMoveToTop(menu.assetId) }
        text: qsTr("Move to Top")
        onTriggered: { menu.section.moveToEdge(menu.assetId, true); releaseTimer.restart() }
    }
    MenuItem {
        visible: menu.canMove
        height: visible ? implicitHeight : 0
        enabled: { menu.revision; return menu.section.canMoveToBottom(menu.assetId) }
        text: qsTr("Move to Bottom")
        onTriggered: { menu.section.moveToEdge(menu.assetId, false); releaseTimer.restart() }
    }
    MenuItem {
        visible: !menu.linkedScene && (menu.actions.onUpdateViewConfig ?? false)
        height: visible ? implicitHeight : 0
        text: menu.titleHidden ? qsTr("Show Title") : qsTr("Hide Title")
        onTriggered: menu.section.setHideTitle(menu.assetId, !menu.titleHidden)
    }
    MenuItem {
        visible: !menu.linkedScene && menu.webView && (menu.actions.onUpdateViewConfig ?? false)
        height: visible ? implicitHeight : 0
        text: menu.interactive ? qsTr("Make Static") : qsTr("Make Interactive")
        onTriggered: menu.section.setInteractive(menu.assetId, !menu.interactive)
    }

    MenuSeparator {
        visible: menu.canTransfer
        height: visible ? implicitHeight : 0
    }
    GridTransferMenu {
        section: menu.section
        assetId: menu.assetId
        copy: true
        title: qsTr("Copy to Scene")
        enabled: menu.canTransfer
    }
    GridTransferMenu {
        section: menu.section
        assetId: menu.assetId
        copy: false
        title: qsTr("Move to Scene")
        enabled: menu.canTransfer
    }

    MenuSeparator {
        visible: menu.actions.onRemoveAsset ?? false
        height: visible ? implicitHeight : 0
    }
    MenuItem {
        visible: menu.actions.onRemoveAsset ?? false
        height: visible ? implicitHeight : 0
        text: qsTr("Remove")
        onTriggered: menu.section.remove(menu.assetId)
    }

    // A move to the top or the bottom holds its order only while the tiles move there.
    Timer {
        id: releaseTimer
        interval: 100
        onTriggered: menu.section.releaseLocalOrder()
    }
}
