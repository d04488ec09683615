import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Scene

// The page's two confirmations: an item action that asks first, and the permanent deletion of a
// cell. The buttons act on what the alert presents.
Item {
    id: root
    required property ScenePageModel page

    component Confirmation: KitSheet {
        id: dialog
        radius: 14
        fill: TKPalette.surface
        edge: TKPalette.border
        closesOnClickBeside: true
        property string title
        property string message
        property string confirmText
        property bool destructive: false
        signal confirmed()
        signal cancelled()
        anchors.centerIn: parent
        width: Math.min(360, parent.width - 48)
        padding: 20
        contentItem: Column {
            spacing: 12
            Label {
                width: dialog.availableWidth
                text: dialog.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: TKPalette.textPrimary
            }
            Label {
                width: dialog.availableWidth
                text: dialog.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                color: TKPalette.textSecondary
            }
            Row {
                x: dialog.availableWidth - width
                topPadding: 8
                spacing: 8
                KitButton {
                    text: qsTr("Cancel")
                    onClicked: { dialog.cancelled(); dialog.close(); }
                }
                KitButton {
                    text: dialog.confirmText
                    prominent: true
                    tint: dialog.destructive ? TKPalette.error : TKPalette.accent
                    onClicked: { dialog.confirmed(); dialog.close(); }
                }
            }
        }
        onClosed: root.page.alertDismissed()
    }

    // The dialogs open when the page asks and report their closing back.
    function sync() {
        if (root.page.showingPendingActionAlert && !actionAlert.opened)
            actionAlert.open();
        if (root.page.showingDeleteAlert && !deleteAlert.opened)
            deleteAlert.open();
    }
    Component.onCompleted: root.sync()
    Connections {
        target: root.page
        function onAlertsChanged() { root.sync() }
    }

    Confirmation {
        id: actionAlert
        title: root.page.pendingActionTitle
        message: root.page.pendingActionMessage
        destructive: root.page.pendingActionDestructive
        confirmText: root.page.pendingActionDestructive ? qsTr("Delete") : qsTr("Confirm")
        onConfirmed: root.page.confirmPendingAction()
        onCancelled: root.page.cancelPendingAction()
    }
    Confirmation {
        id: deleteAlert
        title: root.page.deleteAlertTitle
        message: root.page.deleteAlertMessage
        destructive: true
        confirmText: qsTr("Delete")
        onConfirmed: root.page.confirmDeleteAsset()
        onCancelled: root.page.cancelDeleteAsset()
    }
}
