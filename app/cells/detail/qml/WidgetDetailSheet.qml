import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Cells

// One cell in full: full-bleed (a web page, a 3-D scene, a note) with the chrome floating at the
// top-trailing corner, or framed under a header with the cell's own actions and its menu. A list
// item opened inside it takes the content area, with a back button. The host feeds `context` (the
// grid's live context) and connects the signals to its callbacks; `environment` is the floating
// sheet's ({isDocked, canToggleDock, close(), toggleDock()}), null in a standard sheet.
Rectangle {
    id: root
    required property var context
    property string sceneId
    property var environment: null
    // The callbacks the host gives (see WidgetDetailSheetModel.offeredCallbacks).
    property var offeredCallbacks: []
    property var sceneStream: null
    property real cornerRadius: 12

    // A standard sheet closes through this (a floating one through its environment).
    signal dismissRequested()
    signal callbackRequested(int action, string assetId)
    signal itemActionRequested(string assetId, string itemId, string actionId)
    signal addItemAsAssetRequested(string assetId, string itemId, string title, var externalId, var url)
    signal setAssetLayerRequested(string assetId, var layer)
    signal updateViewConfigRequested(var asset, var viewConfig)

    readonly property WidgetDetailSheetModel model: CellSheets.makeDetailSheet(root)
    onContextChanged: if (root.context) root.model.setContext(root.context)
    Component.onCompleted: {
        root.model.offeredCallbacks = root.offeredCallbacks
        root.model.sceneId = root.sceneId
        if (root.context)
            root.model.setContext(root.context)
    }
    onOfferedCallbacksChanged: root.model.offeredCallbacks = root.offeredCallbacks
    onSceneIdChanged: root.model.sceneId = root.sceneId

    color: TKPalette.background
    radius: root.cornerRadius
    clip: true
    objectName: "widgetDetailSheet"

    Connections {
        target: root.model
        function onCloseRequested() {
            if (root.environment)
                root.environment.close()
            else
                root.dismissRequested()
        }
        function onCallbackRequested(callback, assetId) { root.callbackRequested(callback, assetId) }
        function onItemActionRequested(assetId, itemId, actionId) { root.itemActionRequested(assetId, itemId, actionId) }
        function onAddItemAsAssetRequested(assetId, itemId, title, externalId, url) {
            root.addItemAsAssetRequested(assetId, itemId, title, externalId, url)
        }
        function onSetAssetLayerRequested(assetId, layer) { root.setAssetLayerRequested(assetId, layer) }
    }

    function offers(name) { return root.offeredCallbacks.indexOf(name) >= 0 }

    // The cell drawn large; shared by both layouts.
    component CellRenderer: AssetWidgetRenderer {
        asset: root.model.asset
        sceneStream: root.sceneStream
        size: WidgetSize.Medium
        maxVisibleListItems: 2147483647
        maxVisibleTableRows: 2147483647
        fullContent: true
        selectItem: function (item) { root.model.openItem(item.id) }
        itemAction: root.offers("itemAction")
            ? function (item, action) { root.model.itemAction(item.id, action.id) } : null
        addItemAsAsset: root.offers("addItemAsAsset")
            ? function (item) { root.model.addItemAsAsset(item.id) } : null
        updateViewConfig: root.offers("updateViewConfig")
            ? function (asset, viewConfig) { root.updateViewConfigRequested(asset, viewConfig) } : null
    }

    component ToolbarButton: AbstractButton {
        id: button
        required property var entry
        implicitWidth: 32
        implicitHeight: 32
        enabled: !button.entry.disabled
        focusPolicy: Qt.StrongFocus
        objectName: "toolbar:" + button.entry.id
        Accessible.name: button.entry.title
        KitToolTip {
            visible: button.hovered
            text: button.entry.title
            delay: 600
        }
        onClicked: root.model.tapToolbarItem(button.entry.id)
        contentItem: Item {
            opacity: button.entry.running ? 0.4 : 1
            SymbolIcon {
                anchors.centerIn: parent
                visible: button.entry.icon !== null && button.entry.icon !== undefined
                name: button.entry.icon ?? ""
                size: 15
                font.weight: Font.DemiBold
                color: button.entry.destructive ? TKPalette.error : TKPalette.textSecondary
            }
            Text {
                anchors.centerIn: parent
                visible: button.entry.icon === null || button.entry.icon === undefined
                text: button.entry.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: TKPalette.textSecondary
            }
        }
        background: Rectangle {
            radius: 8
            color: button.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.06) : "transparent"
            border.width: button.visualFocus ? 2 : 0
            border.color: TKPalette.accent
        }
    }

    component GlyphButton: AbstractButton {
        id: glyph
        property string symbol
        property string help
        implicitWidth: 32
        implicitHeight: 32
        focusPolicy: Qt.StrongFocus
        Accessible.name: glyph.help.length > 0 ? glyph.help : glyph.text
        KitToolTip {
            visible: glyph.help.length > 0 && glyph.hovered
            text: glyph.help
            delay: 600
        }
        contentItem: SymbolIcon {
            name: glyph.symbol
            size: 15
            font.weight: Font.DemiBold
            color: TKPalette.textSecondary
            opacity: glyph.down ? 0.6 : 1
        }
        background: Rectangle {
            radius: 8
            color: glyph.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.06) : "transparent"
            border.width: glyph.visualFocus ? 2 : 0
            border.color: TKPalette.accent
        }
    }

    // The cell's menu; its entries come with the widget menu (DetailCellMenu).
    component MenuButton: GlyphButton {
        id: menuButton
        symbol: "ellipsis"
        text: qsTr("More")
        objectName: "detailCellMenuButton"
        onClicked: cellMenu.openFrom(menuButton)
    }

    DetailCellMenu {
        id: cellMenu
        sheet: root.model
    }
    DetailItemMenu {
        id: itemMenu
        sheet: root.model
    }

    // --- full-bleed -------------------------------------------------------------------------------
    Item {
        id: fullBleed
        anchors.fill: parent
        visible: root.model.fullBleed

        Loader {
            anchors.fill: parent
            active: fullBleed.visible
            sourceComponent: root.model.showsNoteEditor ? noteEditor : fullRenderer
        }
        Component {
            id: fullRenderer
            CellRenderer {}
        }
        Component {
            id: noteEditor
            NoteEditorSheet {
                asset: root.model.asset
                sceneId: root.sceneId
                autoFocus: root.model.autoFocus
                embedded: true
            }
        }

        ChromeCluster {
            id: cluster
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            objectName: "detailChromeCluster"
            onWidthChanged: root.model.reportChromeInsets(cluster.width, cluster.height)
            onHeightChanged: root.model.reportChromeInsets(cluster.width, cluster.height)
            Repeater {
                model: root.model.toolbarItems
                delegate: ChromeCircle {
                    id: circle
                    required property var modelData
                    ToolbarButton {
                        anchors.centerIn: parent
                        entry: circle.modelData
                    }
                }
            }
            ChromeCircle {
                MenuButton { anchors.centerIn: parent }
            }
            ChromeCircle {
                GlyphButton {
                    anchors.centerIn: parent
                    symbol: "xmark"
                    text: qsTr("Close")
                    objectName: "detailCloseButton"
                    onClicked: root.model.closeSheet()
                }
            }
        }
    }

    // --- framed -----------------------------------------------------------------------------------
    ColumnLayout {
        anchors.fill: parent
        visible: !root.model.fullBleed
        spacing: 0

        RowLayout {
            // A narrow sheet (a column docked in a narrow window) tightens the gaps between its
            // controls before the title loses its place: a short title shows whole, a long one is
            // cut on its one line, and every control keeps its 32 points.
            readonly property bool tight: root.width < 360
            Layout.fillWidth: true
            Layout.leftMargin: tight ? 8 : 16
            Layout.rightMargin: tight ? 8 : 16
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: tight ? 4 : 12

            GlyphButton {
                visible: root.model.canGoBack
                symbol: "chevron.left"
                text: qsTr("Back")
                objectName: "detailBackButton"
                onClicked: root.model.goBack()
            }
            Text {
                Layout.fillWidth: true
                Layout.minimumWidth: Math.min(implicitWidth, 56)
                text: root.model.headerTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: TKPalette.textPrimary
                objectName: "detailHeaderTitle"
            }
            GlyphButton {
                visible: root.environment !== null && (root.environment.canToggleDock ?? false)
                symbol: root.environment && root.environment.isDocked ? "arrow.up.left.and.arrow.down.right"
                                                                      : "sidebar.trailing"
                help: root.environment && root.environment.isDocked ? qsTr("Show full size") : qsTr("Dock to sidebar")
                objectName: "detailDockButton"
                onClicked: root.environment.toggleDock()
            }
            Repeater {
                model: root.model.currentItem ? [] : root.model.cellToolbarItems
                delegate: ToolbarButton {
                    required property var modelData
                    entry: modelData
                }
            }
            GlyphButton {
                id: itemMenuButton
                visible: root.model.currentItem !== null && root.model.currentItem !== undefined
                symbol: "ellipsis"
                text: qsTr("Item menu")
                objectName: "detailItemMenuButton"
                onClicked: itemMenu.openFrom(itemMenuButton)
            }
            MenuButton {
                visible: !root.model.currentItem
            }
            GlyphButton {
                symbol: "xmark"
                text: qsTr("Close")
                objectName: "detailCloseButton"
                onClicked: root.model.closeSheet()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: TKPalette.border
        }

        // The content area: the cell, or the page of the list item last opened.
        Item {
            id: contentArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            Flickable {
                id: cellScroll
                anchors.fill: parent
                visible: !root.model.currentItem
                contentHeight: cellContent.height + 24
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                objectName: "detailCellContent"
                // Back from the last list item, the cell's own content slides in from the leading
                // edge (the items' pages come in from the trailing one).
                readonly property bool shown: !root.model.currentItem
                readonly property real slide: cellShift.x
                onShownChanged: if (cellScroll.shown) cellSlide.restart()
                transform: Translate { id: cellShift }
                SpringAnimation {
                    id: cellSlide
                    target: cellShift
                    property: "x"
                    from: -contentArea.width * 0.3
                    to: 0
                    spring: 4
                    damping: 0.86
                    epsilon: 0.5
                }
                Item {
                    id: cellContent
                    x: 16
                    y: 12
                    width: cellScroll.width - 32
                    height: root.model.drawsDocument ? markdownView.implicitHeight : renderer.implicitHeight
                    // Made only when the markdown view does not draw the cell: hidden, it would still
                    // read and lay out the whole document.
                    Loader {
                        id: renderer
                        width: parent.width
                        active: !root.model.drawsDocument
                        visible: active
                        sourceComponent: CellRenderer {}
                    }
                    // A document drawn whole (its subtitle, length, markdown and source link), its
                    // blocks made as the scroller reaches them.
                    Loader {
                        id: markdownView
                        width: parent.width
                        active: root.model.drawsDocument
                        visible: active
                        sourceComponent: DocumentWidgetView {
                            objectName: "detailDocument"
                            markdownName: "detailMarkdown"
                            asset: root.model.asset
                            size: WidgetSize.Medium
                            fullContent: true
                            viewport: cellScroll
                        }
                    }
                    // A note or to-do list: a tap anywhere on it opens its editor.
                    MouseArea {
                        anchors.fill: parent
                        enabled: root.model.tapToEdit
                        visible: enabled
                        objectName: "detailTapToEdit"
                        onClicked: root.model.closeThenRun(CellAction.EditAsset)
                    }
                }
            }

            Loader {
                id: itemPage
                anchors.fill: parent
                active: root.model.currentItem !== null && root.model.currentItem !== undefined
                // A new item replaces the page (and slides it in from the trailing edge).
                property int depth: root.model.depth
                onDepthChanged: slide.restart()
                sourceComponent: ListItemDetailPage {
                    item: root.model.currentItem
                    onAction: function (actionId) { root.model.itemAction(root.model.currentItem.id, actionId) }
                }
                transform: Translate { id: shift }
                SpringAnimation {
                    id: slide
                    target: shift
                    property: "x"
                    from: contentArea.width * 0.3
                    to: 0
                    spring: 4
                    damping: 0.86
                    epsilon: 0.5
                }
            }
        }
    }

    // The cell's sheets the menu opens (facts, history, share, code).
    CellSheetPopup {
        id: cellSheet
        objectName: "detailCellSheet"
        sheet: root.Window.window !== null ? root.model.presentedSheet : ""
        asset: root.model.asset
        sceneId: root.model.sceneId
        onDismissed: root.model.dismissPresentedSheet()
    }

    // --- dialogs ----------------------------------------------------------------------------------
    KitDialog {
        id: confirmation
        closesOnClickBeside: true
        parent: root
        anchors.centerIn: parent
        visible: root.Window.window !== null && root.model.confirmation !== null && root.model.confirmation !== undefined
        title: root.model.confirmation ? root.model.confirmation.title : ""
        onClosed: root.model.cancelConfirmation()
        footer: DialogButtonBox {
            Button {
                objectName: "detailConfirmButton"
                text: root.model.confirmation ? root.model.confirmation.button : ""
                palette.buttonText: root.model.confirmation && root.model.confirmation.destructive
                                    ? TKPalette.error : TKPalette.textPrimary
                onClicked: root.model.confirmToolbarItem()
            }
            Button {
                text: qsTr("Cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: confirmation.close()
            }
        }
    }
    KitDialog {
        id: failure
        closesOnClickBeside: true
        parent: root
        anchors.centerIn: parent
        width: Math.min(360, root.width - 32)
        visible: root.Window.window !== null && root.model.failurePresented
        title: qsTr("Action failed")
        onClosed: root.model.dismissFailure()
        contentItem: Label {
            objectName: "detailFailureMessage"
            text: root.model.toolbarFailure
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: TKPalette.textSecondary
        }
        footer: DialogButtonBox {
            Button {
                objectName: "detailFailureOK"
                text: qsTr("OK")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: failure.close()
            }
        }
    }
}
