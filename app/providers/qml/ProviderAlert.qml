import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// An alert of the provider screens: a title, a message and its buttons. The presenter binds
// `shown`; closing it any way other than the confirm button is a cancel.
KitSheet {
    id: alert
    radius: 14
    fill: TKPalette.surface
    edge: TKPalette.border
    property string title
    property string message
    property string cancelText: qsTr("Cancel")
    // Empty: the alert has only its cancel button.
    property string confirmText
    property bool destructive: false
    property bool shown: false
    signal confirmed()
    signal cancelled()

    property bool confirming: false
    onShownChanged: alert.shown ? alert.open() : alert.close()
    Component.onCompleted: if (alert.shown) alert.open()
    onClosed: {
        if (!alert.confirming)
            alert.cancelled();
        alert.confirming = false;
    }

    parent: Overlay.overlay
    width: Math.min(360, (parent ? parent.width : 360) - 48)
    padding: 20
    contentItem: Column {
        spacing: 12
        Label {
            width: alert.availableWidth
            text: alert.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        Label {
            width: alert.availableWidth
            visible: alert.message.length > 0
            text: alert.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: TKPalette.textSecondary
        }
        Row {
            x: alert.availableWidth - width
            topPadding: 8
            spacing: 8
            KitButton {
                objectName: "alertCancel"
                text: alert.cancelText
                onClicked: alert.close()
            }
            KitButton {
                objectName: "alertConfirm"
                visible: alert.confirmText.length > 0
                text: alert.confirmText
                prominent: true
                tint: alert.destructive ? TKPalette.error : TKPalette.accent
                onClicked: {
                    alert.confirming = true;
                    alert.close();
                    alert.confirmed();
                }
            }
        }
    }
}
