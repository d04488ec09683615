import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Tarvik.Kit
import Tarvik.Providers

// The add-to-scene sheet over the window: a stack whose root is the catalogue (or the page of the
// provider it was opened on) and onto which provider pages are pushed. "Done" closes it, the arrow
// goes back a page. The presenter gives it its `browser` and hears `closed` when it goes.
KitSheet {
    id: sheet
    radius: 14
    fill: TKPalette.background
    edge: TKPalette.border
    required property AssetBrowserModel browser
    property bool compact: false

    parent: Overlay.overlay
    padding: 0
    width: Math.max(360, Math.min(980, Math.min(820, (parent ? parent.width : 820) - 32)))
    height: Math.max(420, Math.min(680, (parent ? parent.height : 680) - 32))
    // Opened once it is in a window (the presenter may place it after it is made).
    Component.onCompleted: {
        sheet.browser.appear();
        Qt.callLater(sheet.present);
    }
    function present() {
        if (!sheet.opened)
            sheet.open();
    }
    // Closing the sheet any way (Escape included) ends it for its presenter.
    onClosed: {
        sheet.browser.disappear();
        sheet.browser.dismiss();
    }

    readonly property string stackTitle: stack.depth > 1 && stack.currentItem && stack.currentItem.page
                                         ? stack.currentItem.page.providerName : sheet.browser.title

    contentItem: Item {
        SheetHeader {
            id: header
            width: parent.width
            title: sheet.stackTitle
            leadingText: stack.depth > 1 ? qsTr("Back") : ""
            onLeadingClicked: {
                stack.pop();
                sheet.browser.goBack();
            }
            trailing: KitButton {
                objectName: "browserDone"
                text: qsTr("Done")
                textColor: TKPalette.accent
                onClicked: sheet.browser.dismiss()
            }
        }
        StackView {
            id: stack
            objectName: "browserStack"
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            initialItem: rootPage
        }
    }

    Component {
        id: rootPage
        Loader {
            readonly property var page: item && item.page !== undefined ? item.page : null
            sourceComponent: sheet.browser.rootPage === "catalogue" ? catalogue
                           : sheet.browser.rootPage === "provider" ? initialProvider : statePage
        }
    }
    Component {
        id: statePage
        CatalogueStatePage { browser: sheet.browser }
    }
    Component {
        id: catalogue
        CatalogueView {
            browser: sheet.browser
            compact: sheet.compact
        }
    }
    Component {
        id: initialProvider
        ProviderPageHost {
            browser: sheet.browser
            providerId: sheet.browser.initialProviderId
        }
    }
    Component {
        id: pushedProvider
        ProviderPageHost {
            browser: sheet.browser
        }
    }
    Connections {
        target: sheet.browser
        function onProviderOpened(providerId) {
            stack.push(pushedProvider, {providerId: providerId});
        }
    }

    FileDialog {
        id: picker
        objectName: "browserFilePicker"
        title: qsTr("Choose a File")
        fileMode: FileDialog.OpenFile
        onAccepted: {
            sheet.browser.showFileImporter = false;
            sheet.browser.fileChosen(picker.selectedFile);
        }
        onRejected: sheet.browser.showFileImporter = false
    }
    Connections {
        target: sheet.browser
        function onFileImporterChanged() {
            if (sheet.browser.showFileImporter && !picker.visible)
                picker.open();
        }
    }
    ProviderAlert {
        objectName: "browserUploadFailed"
        title: qsTr("Upload failed")
        message: sheet.browser.uploadError
        cancelText: qsTr("OK")
        shown: sheet.browser.showingUploadError
        onCancelled: sheet.browser.dismissUploadError()
    }
}
