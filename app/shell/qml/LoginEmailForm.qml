import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// The e-mail and password form in its two modes, "Sign In" and "Create Account".
ColumnLayout {
    id: root
    required property var login
    readonly property string title: root.login.isRegisterMode ? qsTr("Create Account") : qsTr("Sign In")
    spacing: 16

    AbstractButton {
        id: back
        objectName: "back-button"
        // Only the form opened from "Continue with Email" has a list of options to go back to.
        visible: root.login.page === "emailForm"
        Layout.alignment: Qt.AlignLeft
        implicitWidth: backRow.implicitWidth + 8
        implicitHeight: 28
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Back")
        onClicked: root.login.back()
        background: Rectangle {
            radius: 6
            color: "transparent"
            border.width: back.visualFocus ? 2 : 0
            border.color: TKPalette.accentBlueAdaptive
        }
        contentItem: Row {
            id: backRow
            spacing: 8
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.left"
                size: 16
                color: TKPalette.textSecondary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Back")
                font.pixelSize: 16
                color: back.hovered ? TKPalette.textPrimary : TKPalette.textSecondary
            }
        }
    }
    Text {
        Layout.fillWidth: true
        text: root.title
        font.pixelSize: 28
        font.bold: true
        color: TKPalette.textPrimary
    }
    TKTextField {
        objectName: "name-field"
        visible: root.login.isRegisterMode
        Layout.fillWidth: true
        placeholderText: qsTr("Name (optional)")
        text: root.login.name
        onTextEdited: root.login.name = text
        inputMethodHints: Qt.ImhNoPredictiveText
        Accessible.name: qsTr("Name")
    }
    TKTextField {
        id: email
        objectName: "email-field"
        Layout.fillWidth: true
        placeholderText: qsTr("Email")
        text: root.login.email
        onTextEdited: root.login.email = text
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText
        Accessible.name: qsTr("Email")
    }
    TKTextField {
        objectName: "password-field"
        Layout.fillWidth: true
        placeholderText: qsTr("Password")
        text: root.login.password
        onTextEdited: root.login.password = text
        echoMode: root.login.maskPassword ? TextInput.Password : TextInput.Normal
        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        Accessible.name: qsTr("Password")
        onAccepted: if (root.login.canSubmit) root.login.submit()
    }
    AbstractButton {
        id: submit
        objectName: "submit-button"
        Layout.fillWidth: true
        padding: 16
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        enabled: root.login.canSubmit
        opacity: enabled ? 1.0 : 0.6
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: root.title
        onClicked: root.login.submit()
        background: Rectangle {
            radius: 12
            color: TKPalette.accent
            border.width: submit.visualFocus ? 2 : 0
            border.color: TKPalette.accentBlueAdaptive
        }
        contentItem: RowLayout {
            Text {
                text: root.title
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: "white"
            }
            Item { Layout.fillWidth: true }
            KitBusyIndicator {
                visible: root.login.loading
                running: root.login.loading
                implicitWidth: 20
                implicitHeight: 20
                padding: 0
                color: "white"
            }
            SymbolIcon {
                visible: !root.login.loading
                name: "arrow.right"
                size: 18
                color: "white"
            }
        }
    }
    LoginLinkButton {
        visible: !root.login.isRegisterMode
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("Forgot password?")
        textColor: TKPalette.accent
        onClicked: root.login.forgotPassword()
    }
    LoginLinkButton {
        Layout.alignment: Qt.AlignHCenter
        text: root.login.isRegisterMode ? qsTr("Already have an account? Sign in")
                                        : qsTr("Don't have an account? Create one")
        textColor: TKPalette.textSecondary
        onClicked: root.login.toggleMode()
    }
}
