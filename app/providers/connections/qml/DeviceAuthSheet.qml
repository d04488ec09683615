import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Providers

// Connects a provider account by a device code. The presenter sets `provider` and `orgId`, then
// `shown`; it hears `succeeded` after "Done" and `dismissed` whenever the sheet closes.
ProviderSheetFrame {
    id: sheet
    property var provider: null
    property string orgId
    property bool shown: false
    readonly property alias model: device
    signal succeeded()
    signal dismissed()

    title: device.providerName
    onShownChanged: sheet.shown ? sheet.present() : sheet.close()
    Component.onCompleted: if (sheet.shown) sheet.present()
    function present() {
        device.openFor(sheet.provider, sheet.orgId);
        sheet.open();
    }
    onCancelled: device.cancel()
    onClosed: {
        device.cancel();
        sheet.dismissed();
    }

    DeviceAuthModel {
        id: device
        onFinished: succeeded => {
            if (succeeded)
                sheet.succeeded();
            sheet.close();
        }
    }

    readonly property color tint: Theme.hexColor(device.providerColor)

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.bottomMargin: 20
        spacing: 24
        Item { Layout.fillHeight: true }
        ProviderBadge {
            Layout.alignment: Qt.AlignHCenter
            providerColor: device.providerColor
            providerIcon: device.providerIcon
            providerLogoUrl: device.providerLogoUrl
        }

        // loading
        ColumnLayout {
            visible: device.phaseName === "loading"
            Layout.fillWidth: true
            spacing: 16
            KitBusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                running: parent.visible
                color: sheet.tint
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Requesting authorization code...")
                font.pixelSize: 16
                color: TKPalette.textSecondary
            }
        }

        // the code, ordinary mode
        ColumnLayout {
            visible: device.phaseName === "showCode" && !device.pasteMode
            Layout.fillWidth: true
            spacing: 24
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 12
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Enter this code")
                    font.pixelSize: 28
                    font.weight: Font.Bold
                    color: TKPalette.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTr("Sign in at the verification page and enter this code to connect your account.")
                    font.pixelSize: 16
                    color: TKPalette.textSecondary
                }
            }
            AbstractButton {
                id: codeBox
                objectName: "deviceCodeBox"
                Layout.alignment: Qt.AlignHCenter
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Copy code %1").arg(device.userCode)
                onClicked: device.copyCode()
                contentItem: RowLayout {
                    spacing: 12
                    Text {
                        text: device.userCode
                        font.family: Theme.monospaceFamily
                        font.pixelSize: 32
                        font.weight: Font.Bold
                        font.letterSpacing: 4
                        color: sheet.tint
                    }
                    SymbolIcon {
                        name: "doc.on.doc"
                        size: 16
                        color: TKPalette.textSecondary
                    }
                }
                leftPadding: 32
                rightPadding: 32
                topPadding: 24
                bottomPadding: 24
                background: Rectangle {
                    radius: 12
                    color: TKPalette.surface
                    border.width: codeBox.visualFocus ? 2 : 1
                    border.color: codeBox.visualFocus ? TKPalette.accentBlueAdaptive : Theme.withAlpha(sheet.tint, 0.3)
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                KitBusyIndicator {
                    running: parent.visible
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                }
                Text {
                    text: qsTr("Waiting for authorization...")
                    font.pixelSize: 13
                    color: TKPalette.textSecondary
                }
            }
        }

        // the code, paste mode
        ColumnLayout {
            visible: device.phaseName === "showCode" && device.pasteMode
            Layout.fillWidth: true
            spacing: 24
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 12
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Sign in & paste the code")
                    font.pixelSize: 28
                    font.weight: Font.Bold
                    color: TKPalette.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTr("Tap below to open %1 in your browser, sign in, then copy the code shown on the success page and paste it here.").arg(device.providerName)
                    font.pixelSize: 16
                    color: TKPalette.textSecondary
                }
            }
            TKTextField {
                objectName: "pasteCodeField"
                Layout.fillWidth: true
                placeholderText: qsTr("Paste code here")
                font.family: Theme.monospaceFamily
                font.pixelSize: 14
                text: device.pastedCode
                onTextEdited: device.pastedCode = text
                Accessible.name: qsTr("Paste code here")
            }
        }

        // success
        ColumnLayout {
            visible: device.phaseName === "success"
            Layout.fillWidth: true
            spacing: 16
            SymbolIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "checkmark.circle.fill"
                size: 48
                color: TKPalette.success
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Connected!")
                font.pixelSize: 28
                font.weight: Font.Bold
                color: TKPalette.textPrimary
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("Your account has been linked successfully.")
                font.pixelSize: 16
                color: TKPalette.textSecondary
            }
        }

        // failed
        ColumnLayout {
            visible: device.phaseName === "failed"
            Layout.fillWidth: true
            spacing: 16
            SymbolIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "exclamationmark.triangle.fill"
                size: 48
                color: TKPalette.warning
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Connection Failed")
                font.pixelSize: 28
                font.weight: Font.Bold
                color: TKPalette.textPrimary
            }
            Text {
                objectName: "deviceError"
                visible: device.error.length > 0
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: device.error
                font.pixelSize: 16
                color: TKPalette.textSecondary
            }
        }

        Item { Layout.fillHeight: true }

        // footer
        ProviderButton {
            visible: device.phaseName === "showCode" && !device.pasteMode
            objectName: "openVerificationButton"
            Layout.fillWidth: true
            providerColor: device.providerColor
            symbol: "safari"
            text: qsTr("Open Verification Page")
            onClicked: device.openVerificationPage()
        }
        ColumnLayout {
            visible: device.phaseName === "showCode" && device.pasteMode
            Layout.fillWidth: true
            spacing: 12
            ProviderButton {
                Layout.fillWidth: true
                providerColor: device.providerColor
                tinted: true
                symbol: "safari"
                text: qsTr("Open %1 to sign in").arg(device.providerName)
                onClicked: device.openVerificationPage()
            }
            ProviderButton {
                objectName: "submitCodeButton"
                Layout.fillWidth: true
                providerColor: device.providerColor
                busy: device.isSubmitting
                text: device.isSubmitting ? qsTr("Connecting...") : qsTr("Submit")
                enabled: device.canSubmit
                onClicked: device.submitPastedCode()
            }
        }
        ProviderButton {
            visible: device.phaseName === "success"
            objectName: "deviceDoneButton"
            Layout.fillWidth: true
            providerColor: device.providerColor
            text: qsTr("Done")
            onClicked: device.finish()
            // The page's default button: Return presses it.
            Shortcut {
                sequences: ["Return", "Enter"]
                enabled: parent.visible
                onActivated: device.finish()
            }
        }
        ProviderButton {
            visible: device.phaseName === "failed"
            objectName: "deviceTryAgainButton"
            Layout.fillWidth: true
            providerColor: device.providerColor
            symbol: "arrow.clockwise"
            text: qsTr("Try Again")
            onClicked: device.tryAgain()
        }
    }
}
