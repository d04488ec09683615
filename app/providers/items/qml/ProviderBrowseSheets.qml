import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Tarvik.Kit
import Tarvik.Providers

// The sheets, the file picker and the alerts of a provider page, each shown while the page's flag
// for it is set: the credentials, OAuth, device-code and claim sheets, the item form, and the
// Confirm Delete and Upload failed alerts. A sheet tells the page of its outcome and the page clears
// its flag when it closes. An OAuth sheet without a sign-in name, or a form without an asset type,
// shows a plain card.
Item {
    id: root
    required property ProviderBrowseModel page

    AddConnectionSheet {
        objectName: "connectionSheet"
        provider: root.page.providerRecord
        orgId: root.page.worldId
        shown: root.page.showConnectionSheet
        onSucceeded: root.page.connectionSucceeded(false)
        onDismissed: root.page.showConnectionSheet = false
    }
    ProviderOAuthSheet {
        objectName: "oauthSheet"
        provider: root.page.oauthProviderRecord
        orgId: root.page.worldId
        service: root.page.oauthService.length > 0 ? root.page.oauthService : undefined
        shown: root.page.showOAuthSheet && root.page.hasOAuthProvider
        onSucceeded: root.page.connectionSucceeded(true)
        onDismissed: root.page.showOAuthSheet = false
    }
    ProviderPlaceholderSheet {
        title: root.page.providerName
        shown: root.page.showOAuthSheet && !root.page.hasOAuthProvider
        onDismissed: root.page.showOAuthSheet = false
    }
    DeviceAuthSheet {
        objectName: "deviceAuthSheet"
        provider: root.page.providerRecord
        orgId: root.page.worldId
        shown: root.page.showDeviceAuthSheet
        onSucceeded: root.page.connectionSucceeded(true)
        onDismissed: root.page.showDeviceAuthSheet = false
    }
    QRScanSheet {
        objectName: "qrScanSheet"
        provider: root.page.providerRecord
        sceneId: root.page.sceneId
        shown: root.page.showQRScanSheet
        onClaimed: assetId => root.page.claimedCell(assetId)
        onDismissed: root.page.showQRScanSheet = false
    }
    AssetFormSheet {
        objectName: "formSheet"
        provider: root.page.providerRecord
        assetType: root.page.formAssetTypeRecord
        orgId: root.page.worldId
        sceneId: root.page.sceneId
        contextAccountId: root.page.formAccountId.length > 0 ? root.page.formAccountId : null
        contextParentId: root.page.formParentId.length > 0 ? root.page.formParentId : null
        editItemId: root.page.formEditing ? root.page.formEditedId : null
        editValues: root.page.formEditing ? root.page.formInitialValues : ({})
        shown: root.page.showFormSheet && root.page.formAssetTypeRecord !== undefined
               && root.page.formAssetTypeRecord !== null
        onSucceeded: root.page.formSucceeded()
        onDismissed: root.page.formClosed()
    }
    ProviderPlaceholderSheet {
        title: root.page.providerName
        shown: root.page.showFormSheet && (root.page.formAssetTypeRecord === undefined
                                            || root.page.formAssetTypeRecord === null)
        onDismissed: root.page.formClosed()
    }

    FileDialog {
        id: picker
        objectName: "filePicker"
        title: qsTr("Choose a File")
        fileMode: FileDialog.OpenFile
        onAccepted: {
            root.page.showFileImporter = false;
            root.page.fileChosen(picker.selectedFile);
        }
        onRejected: root.page.showFileImporter = false
    }
    Connections {
        target: root.page
        function onSheetsChanged() {
            if (root.page.showFileImporter && !picker.visible)
                picker.open();
        }
    }

    ProviderAlert {
        objectName: "deleteConfirm"
        title: qsTr("Confirm Delete")
        message: root.page.deleteConfirmMessage
        confirmText: qsTr("Delete")
        destructive: true
        shown: root.page.showingDeleteConfirm
        onConfirmed: root.page.confirmDelete()
        onCancelled: root.page.cancelDelete()
    }
    ProviderAlert {
        objectName: "uploadFailed"
        title: qsTr("Upload failed")
        message: root.page.uploadError
        cancelText: qsTr("OK")
        shown: root.page.showingUploadError
        onCancelled: root.page.dismissUploadError()
    }
}
