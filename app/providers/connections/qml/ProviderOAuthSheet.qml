import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Providers

// Connects a provider account by its OAuth sign-in in the browser. The presenter sets `provider`
// (the provider record), `orgId`, optionally `service`, then `shown`; it hears `succeeded` when the
// browser came back with the account linked, and `dismissed` whenever the sheet closes.
ProviderSheetFrame {
    id: sheet
    property var provider: null
    property string orgId
    property var service: undefined
    property bool shown: false
    readonly property alias model: oauth
    signal succeeded()
    signal dismissed()

    title: oauth.providerName
    minimumWidth: 520
    minimumHeight: 560
    onShownChanged: sheet.shown ? sheet.present() : sheet.close()
    Component.onCompleted: if (sheet.shown) sheet.present()
    function present() {
        oauth.openFor(sheet.provider, sheet.orgId, sheet.service);
        sheet.open();
    }
    onCancelled: oauth.dismiss()
    onClosed: {
        oauth.dismiss();
        sheet.dismissed();
    }

    ProviderOAuthModel {
        id: oauth
        onFinished: succeeded => {
            if (succeeded)
                sheet.succeeded();
            sheet.close();
        }
    }

    Flickable {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: connectButton.top
        anchors.bottomMargin: 12
        contentHeight: Math.max(height, column.implicitHeight + 16)
        clip: true
        ScrollBar.vertical: ScrollBar {}
        ColumnLayout {
            id: column
            width: parent.width - 48
            x: 24
            y: 8
            height: Math.max(implicitHeight, parent.height - 16)
            spacing: 20
            Item { Layout.fillHeight: true }
            ProviderBadge {
                Layout.alignment: Qt.AlignHCenter
                providerColor: oauth.providerColor
                providerIcon: oauth.providerIcon
                providerLogoUrl: oauth.providerLogoUrl
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 12
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTr("Connect %1").arg(oauth.providerName)
                    font.pixelSize: 28
                    font.weight: Font.Bold
                    color: TKPalette.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTr("Sign in with your %1 account to access your data.").arg(oauth.providerName)
                    font.pixelSize: 16
                    color: TKPalette.textSecondary
                }
            }
            Text {
                objectName: "oauthError"
                visible: oauth.error.length > 0
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: oauth.error
                font.pixelSize: 13
                color: TKPalette.error
            }
            Item { Layout.fillHeight: true }
            PermissionChoiceList {
                visible: oauth.showsPermissions
                Layout.fillWidth: true
                title: oauth.permissionTitle
                accountsLine: oauth.accountsLine
                rows: oauth.rows
                onToggled: setId => oauth.toggleSet(setId)
                onCopyLink: url => oauth.copyText(url)
                onMailLink: url => oauth.mailLink(url)
            }
            AccountAudiencePicker {
                visible: oauth.showsAudience
                Layout.fillWidth: true
                audience: oauth.audience
                onPicked: value => oauth.selectAudience(value)
            }
        }
    }
    ProviderButton {
        id: connectButton
        objectName: "oauthConnectButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        providerColor: oauth.providerColor
        symbol: oauth.isAuthenticating ? "" : "link"
        text: oauth.isAuthenticating ? "" : qsTr("Connect %1 Account").arg(oauth.providerName)
        busy: oauth.isAuthenticating
        enabled: oauth.canConnect
        onClicked: oauth.connectAccount()
    }
}
