import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Providers

// Adds an e-ink display to a scene by its device ID. The presenter sets `provider` and `sceneId`,
// then `shown`; it hears `claimed(assetId)` after "Done" and `dismissed` whenever the sheet closes.
ProviderSheetFrame {
    id: sheet
    property var provider: null
    property string sceneId
    property bool shown: false
    readonly property alias model: claim
    signal claimed(string assetId)
    signal dismissed()

    title: qsTr("Add %1").arg(claim.providerName)
    onShownChanged: sheet.shown ? sheet.present() : sheet.close()
    Component.onCompleted: if (sheet.shown) sheet.present()
    function present() {
        claim.openFor(sheet.provider, sheet.sceneId);
        sheet.open();
        idField.forceActiveFocus();
    }
    onCancelled: claim.cancel()
    onClosed: {
        claim.cancel();
        sheet.dismissed();
    }

    QRClaimModel {
        id: claim
        onClaimedCell: assetId => sheet.claimed(assetId)
        onFinished: sheet.close()
    }
    readonly property color tint: Theme.hexColor(claim.providerColor)

    // scanning: no camera here, the ID is typed
    ColumnLayout {
        visible: claim.phaseName === "scanning"
        anchors.fill: parent
        anchors.margins: 24
        spacing: 24
        ProviderBadge {
            Layout.alignment: Qt.AlignHCenter
            diameter: 64
            iconSize: 28
            providerColor: claim.providerColor
            providerIcon: claim.providerIcon
            providerLogoUrl: claim.providerLogoUrl
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Scan QR Code")
            font.pixelSize: 28
            font.weight: Font.Bold
            color: TKPalette.textPrimary
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Point your camera at the QR code on the device screen.")
            font.pixelSize: 16
            color: TKPalette.textSecondary
        }
        Item { Layout.fillHeight: true }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 16
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("Camera not available. Enter the device ID manually:")
                font.pixelSize: 13
                color: TKPalette.textSecondary
            }
            TKTextField {
                id: idField
                objectName: "deviceIdField"
                Layout.fillWidth: true
                placeholderText: qsTr("Device ID (e.g. xteink-a4b3c2d1)")
                inputMethodHints: Qt.ImhNoPredictiveText
                text: claim.manualDeviceId
                onTextEdited: claim.manualDeviceId = text
                Accessible.name: qsTr("Device ID")
            }
            ProviderButton {
                objectName: "addDeviceButton"
                Layout.fillWidth: true
                providerColor: claim.providerColor
                text: qsTr("Add Device")
                enabled: claim.manualDeviceId.length > 0
                onClicked: claim.addDevice()
            }
        }
    }

    ColumnLayout {
        visible: claim.phaseName !== "scanning"
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16
        Item { Layout.fillHeight: true }
        ProviderBadge {
            visible: claim.phaseName === "claiming"
            Layout.alignment: Qt.AlignHCenter
            providerColor: claim.providerColor
            providerIcon: claim.providerIcon
            providerLogoUrl: claim.providerLogoUrl
        }
        KitBusyIndicator {
            visible: claim.phaseName === "claiming"
            running: visible
            Layout.alignment: Qt.AlignHCenter
            color: sheet.tint
        }
        Text {
            visible: claim.phaseName === "claiming"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Adding device...")
            font.pixelSize: 16
            color: TKPalette.textSecondary
        }
        SymbolIcon {
            visible: claim.phaseName === "success" || claim.phaseName === "failed"
            Layout.alignment: Qt.AlignHCenter
            name: claim.phaseName === "success" ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
            size: 48
            color: claim.phaseName === "success" ? TKPalette.success : TKPalette.warning
        }
        Text {
            visible: claim.phaseName === "success" || claim.phaseName === "failed"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: claim.phaseName === "success" ? qsTr("Device Added!") : qsTr("Failed to Add Device")
            font.pixelSize: 28
            font.weight: Font.Bold
            color: TKPalette.textPrimary
        }
        Text {
            objectName: "claimDetail"
            visible: (claim.phaseName === "success" && claim.claimedName.length > 0)
                     || (claim.phaseName === "failed" && claim.error.length > 0)
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: claim.phaseName === "success" ? claim.claimedName : claim.error
            font.pixelSize: 16
            color: TKPalette.textSecondary
        }
        Item { Layout.fillHeight: true }
        ProviderButton {
            visible: claim.phaseName === "success"
            objectName: "claimDoneButton"
            Layout.fillWidth: true
            providerColor: claim.providerColor
            text: qsTr("Done")
            onClicked: claim.done()
        }
        ProviderButton {
            visible: claim.phaseName === "failed"
            objectName: "claimTryAgainButton"
            Layout.fillWidth: true
            providerColor: claim.providerColor
            symbol: "arrow.clockwise"
            text: qsTr("Try Again")
            onClicked: claim.tryAgain()
        }
    }
}
