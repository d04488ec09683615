import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Providers
import Tarvik.Cells
import Tarvik.Providers
import Tarvik.Scene

// The page of one scene: its toolbar, its cells by group and layer above the getting-started
// section, the composer under them, and its sheets, confirmations and toast. Give it the scene's
// id (and its world's); the page makes its view model from the application's services, or takes
// the one it is given.
Rectangle {
    id: root
    property string sceneId
    property string worldId
    property ScenePageModel page: null
    // The split view's detail column docks the jobs the page opens beside it.
    property bool docksJobs: true
    // The job composer under the scene (given by the program's window); the loaded item gets
    // `page`. Unset: a text field that keeps the scene's draft.
    property Component composer: null
    // The scene settings sheet (given by the program's window); the loaded item gets `page`. Unset:
    // the settings show as a placeholder card.
    property Component settingsSheet: null
    // The picker of a scene in another world for moving or copying a cell there (given by the
    // program's window; properties title, excludingWorldId, pick and shown, signals picked(id) and
    // dismissed). Unset: a placeholder card.
    property Component transferPicker: null
    // Which caller shows the page: "detail" (the split view), "compact" (the compact stack) or
    // "panel" (the menu-bar panel); it decides where the routes the page opens go.
    property string host: "detail"

    // In the split view's detail column the page lies on the window itself, which is cleared to
    // the same colour: a fill there would only be drawn again in every frame. In the compact stack
    // and the menu-bar panel it covers what lies beneath (the page it was pushed over).
    color: root.host === "detail" ? "transparent" : TKPalette.background

    property bool attached: false
    function attach() {
        if (root.attached)
            return;
        if (!root.page && ScenePages.available)
            root.page = ScenePages.makePage(root);
        if (!root.page)
            return;
        root.attached = true;
        ScenePages.placePage(root.page, root.host);
        if (root.sceneId.length > 0)
            root.page.sceneId = root.sceneId;
        root.page.docksJobs = root.docksJobs;
        root.page.appear();
    }
    Component.onCompleted: root.attach()
    // Services installed after the page was made: the page takes its model then.
    Connections {
        target: ScenePages
        function onAvailableChanged() { root.attach() }
    }
    Component.onDestruction: if (root.page) root.page.disappear()
    onSceneIdChanged: if (root.page && root.sceneId.length > 0) root.page.sceneId = root.sceneId
    onHostChanged: if (root.attached) ScenePages.placePage(root.page, root.host)
    onDocksJobsChanged: if (root.page) root.page.docksJobs = root.docksJobs
    onVisibleChanged: {
        if (!root.page)
            return;
        if (root.visible)
            root.page.appear();
        else
            root.page.disappear();
    }
    Connections {
        target: Qt.application
        function onStateChanged() {
            if (root.page)
                root.page.setApplicationActive(Qt.application.state === Qt.ApplicationActive);
        }
    }

    Loader {
        anchors.fill: parent
        active: root.page !== null
        sourceComponent: Item {
            id: body
            readonly property ScenePageModel page: root.page

            SceneToolbar {
                id: toolbar
                page: body.page
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.rightMargin: body.page.trailingInset
            }

            SceneContentList {
                id: content
                page: body.page
                anchors.top: toolbar.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.rightMargin: body.page.trailingInset
                anchors.bottom: composer.visible ? composer.top : parent.bottom
            }

            Loader {
                id: composer
                sourceComponent: root.composer ?? placeholderComposer
                onLoaded: if (item.page !== body.page) item.page = body.page
                visible: body.page.showsComposer
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.rightMargin: body.page.trailingInset
                anchors.bottom: parent.bottom
            }

            Component {
                id: placeholderComposer
                ComposerPlaceholder { page: body.page }
            }
            SceneSheetPlaceholder {
                page: body.page
                handlesSettings: root.settingsSheet === null
                handlesAssetBrowser: !ProviderPages.available
                handlesTransfer: root.transferPicker === null
            }
            Loader {
                id: transferPicker
                active: root.transferPicker !== null
                sourceComponent: root.transferPicker
                Binding {
                    target: transferPicker.item
                    when: transferPicker.item !== null
                    property: "title"
                    value: body.page.presentedSheet === "transfer" ? body.page.presentedSheetTitle : ""
                }
                Binding {
                    target: transferPicker.item
                    when: transferPicker.item !== null
                    property: "excludingWorldId"
                    value: root.worldId
                }
                Binding {
                    target: transferPicker.item
                    when: transferPicker.item !== null
                    property: "pick"
                    value: "scene"
                }
                Binding {
                    target: transferPicker.item
                    when: transferPicker.item !== null
                    property: "shown"
                    value: body.page.presentedSheet === "transfer"
                }
                Connections {
                    target: transferPicker.item
                    ignoreUnknownSignals: true
                    function onPicked(id) { body.page.transferTargetPicked(id) }
                    function onDismissed() { if (body.page.presentedSheet === "transfer") body.page.dismissSheet() }
                }
            }
            // The add-to-scene sheet, once the provider screens have their services.
            Loader {
                anchors.fill: parent
                active: ProviderPages.available && body.page.presentedSheet === "assetBrowser"
                sourceComponent: Item {
                    id: browserHost
                    AssetBrowserSheet {
                        objectName: "assetBrowserSheet"
                        browser: ScenePages.makeAssetBrowser(browserHost, body.page)
                        compact: root.host === "compact"
                    }
                }
            }
            // The scene's version history.
            CellSheetPopup {
                sheet: body.page.presentedSheet === "timeline" ? "history" : ""
                sceneId: body.page.sceneId
                onDismissed: if (body.page.presentedSheet === "timeline") body.page.dismissSheet()
            }
            Loader {
                anchors.fill: parent
                active: root.settingsSheet !== null
                sourceComponent: root.settingsSheet
                onLoaded: item.page = body.page
            }
            SceneAllJobsSheet {
                page: body.page
            }
            SceneWidgetEditSheet {
                page: body.page
            }
            SceneWidgetConfigSheet {
                page: body.page
            }
            // A list item's edit: the provider's own item form for the record, prefilled.
            AssetFormSheet {
                id: itemEditForm
                readonly property var context: body.page.editingWidgetItem
                property bool saved: false
                provider: itemEditForm.context ? itemEditForm.context.provider : null
                assetType: itemEditForm.context ? itemEditForm.context.assetType : null
                orgId: itemEditForm.context ? itemEditForm.context.orgId : ""
                sceneId: itemEditForm.context ? itemEditForm.context.sceneId : null
                contextAccountId: itemEditForm.context ? itemEditForm.context.accountId : null
                contextParentId: itemEditForm.context ? itemEditForm.context.parentId : null
                editItemId: itemEditForm.context ? itemEditForm.context.itemId : null
                editValues: itemEditForm.context ? itemEditForm.context.values : ({})
                shown: itemEditForm.context !== null && itemEditForm.context !== undefined
                onShownChanged: if (itemEditForm.shown) itemEditForm.saved = false
                onSucceeded: itemEditForm.saved = true
                onDismissed: body.page.itemEditClosed(itemEditForm.saved)
            }
            SceneAlerts {
                anchors.fill: parent
                page: body.page
            }
            ToastHost {
                anchors.fill: parent
                toastState: body.page.toast
            }
            // A cell's action or link change that failed after its sheet closed.
            Connections {
                target: CellSheets
                function onLateFailure(message) { body.page.toast.show(message, ToastState.Error) }
            }
        }
    }
}
