import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Tarvik.Kit
import Tarvik.Providers

// The sheets, the file picker and the alerts of a provider page, each shown while the page's flag
// for it is set. A sheet tells the page of its outcome (connectionSucceeded, formSucceeded) and the
// page clears its flag when it closes. The connection, OAuth, device-code, QR and item-form sheets
// stand in as placeholder cards here until their own screens take their place.
Item {
    id: root
    required property ProviderBrowseModel page

    ProviderPlaceholderSheet {
        objectName: "connectionSheet"
        title: qsTr("Connect %1").arg(root.page.providerName)
        shown: root.page.showConnectionSheet
        onDismissed: root.page.showConnectionSheet = false
    }
    ProviderPlaceholderSheet {
        objectName: "oauthSheet"
        title: root.page.providerName
        shown: root.page.showOAuthSheet
        onDismissed: root.page.showOAuthSheet = false
    }
    ProviderPlaceholderSheet {
        objectName: "deviceAuthSheet"
        title: root.page.providerName
        shown: root.page.showDeviceAuthSheet
        onDismissed: root.page.showDeviceAuthSheet = false
    }
    ProviderPlaceholderSheet {
        objectName: "qrScanSheet"
        title: root.page.providerName
        shown: root.page.showQRScanSheet
        onDismissed: root.page.showQRScanSheet = false
    }
    ProviderPlaceholderSheet {
        objectName: "formSheet"
        title: root.page.formEditing ? qsTr("Edit %1").arg(root.page.formAssetTypeName)
                                     : qsTr("New %1").arg(root.page.formAssetTypeName)
        shown: root.page.showFormSheet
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
