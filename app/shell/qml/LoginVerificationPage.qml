import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// "Check your email": shown after an account was made, while the address is checked every few
// seconds until it is verified.
ColumnLayout {
    id: root
    required property var login
    spacing: 16

    SymbolIcon {
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: 12
        name: "envelope.badge"
        size: 48
        color: TKPalette.accent
    }
    Text {
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("Check your email")
        font.pixelSize: 28
        font.bold: true
        color: TKPalette.textPrimary
    }
    Text {
        Layout.fillWidth: true
        text: root.login.verificationMessage
        textFormat: Text.MarkdownText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 16
        color: TKPalette.textSecondary
        // The address becomes a mail link: in the accent, not the default pure blue that a dark
        // background all but hides.
        linkColor: TKPalette.accent
    }
    LoginLinkButton {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 12
        text: qsTr("Resend verification email")
        textColor: TKPalette.accent
        onClicked: root.login.resendVerification()
    }
    LoginLinkButton {
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("Back to sign in")
        textColor: TKPalette.textSecondary
        onClicked: root.login.backToSignIn()
    }
}
