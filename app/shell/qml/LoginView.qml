import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// The sign-in screen: the logo and tagline, the server row, the error line and then exactly one of
// the check-your-e-mail page, the e-mail form, or the list of sign-in options the server offers.
// Every rule lives in the view model (`login`); this file lays it out.
Rectangle {
    id: root
    required property var login
    color: TKPalette.background

    // In the dark look the top fades from a lighter grey into the background by the middle.
    gradient: Theme.dark ? darkGradient : null
    Gradient {
        id: darkGradient
        GradientStop { position: 0.0; color: Theme.hexColor("2E2E30") }
        GradientStop { position: 0.5; color: TKPalette.background }
        GradientStop { position: 1.0; color: TKPalette.background }
    }

    Component.onCompleted: root.login.loadConfig()

    Flickable {
        id: scroller
        // The page's padding above and below, and the header's: the full ones where the whole page
        // fits with them, tighter ones in a shorter window, so that a window of the usual size
        // still shows the whole form (the longest, "Create Account", down to its last link);
        // shorter still, it scrolls.
        readonly property bool roomy: header.implicitHeight + 2 * 32 + page.spacing + signIn.implicitHeight
                                      + 2 * 48 <= height
        readonly property real pagePadding: roomy ? 48 : 16
        readonly property real headerPadding: roomy ? 32 : 12
        objectName: "login-scroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, page.implicitHeight + 2 * pagePadding)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: page
            width: scroller.width
            y: Math.max(scroller.pagePadding, (scroller.contentHeight - implicitHeight) / 2)
            spacing: 32

            // Header: the logo, the name and the tagline.
            ColumnLayout {
                id: header
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: scroller.headerPadding
                Layout.bottomMargin: scroller.headerPadding
                Layout.leftMargin: 48
                Layout.rightMargin: 48
                spacing: 16
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 84
                    implicitHeight: 84
                    radius: 24
                    color: "transparent"
                    clip: true
                    Image {
                        anchors.fill: parent
                        source: Qt.resolvedUrl("images/TarvikLogo.svg")
                        sourceSize: Qt.size(168, 168)
                        fillMode: Image.PreserveAspectFit
                        Accessible.name: qsTr("Tarvik")
                    }
                }
                ColumnLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 8
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: "tarvik"
                        font.pixelSize: 34
                        font.weight: Font.Medium
                        font.letterSpacing: 2
                        color: TKPalette.textPrimary
                    }
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTr("Set the scene.")
                        font.pixelSize: 16
                        font.weight: Font.Light
                        color: TKPalette.textTertiary
                    }
                }
            }

            // The sign-in column, at most 440 wide.
            ColumnLayout {
                id: signIn
                readonly property real columnWidth: Math.min(440, scroller.width) - 64
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: false
                Layout.preferredWidth: columnWidth
                Layout.maximumWidth: columnWidth
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                spacing: 24

                LoginServerRow {
                    Layout.fillWidth: true
                    login: root.login
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 16

                    Text {
                        objectName: "auth-error"
                        visible: root.login.error.length > 0
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        text: root.login.error
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: 13
                        color: TKPalette.error
                    }

                    Loader {
                        Layout.fillWidth: true
                        sourceComponent: root.login.page === "verificationSent" ? verificationPage
                                       : root.login.page === "options" ? optionsList : emailForm
                    }
                }
            }
        }
    }

    Component {
        id: verificationPage
        LoginVerificationPage { login: root.login }
    }
    Component {
        id: emailForm
        LoginEmailForm { login: root.login }
    }
    Component {
        id: optionsList
        ColumnLayout {
            spacing: 16
            Repeater {
                model: root.login.providers
                LoginProviderButton {
                    required property string modelData
                    Layout.fillWidth: true
                    provider: modelData
                    busy: root.login.busy
                    onClicked: root.login.continueWith(modelData)
                }
            }
            RowLayout {
                visible: root.login.showDivider
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: TKPalette.border }
                Text {
                    text: qsTr("or")
                    font.pixelSize: 13
                    color: TKPalette.textSecondary
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: TKPalette.border }
            }
            LoginProviderButton {
                visible: root.login.showEmailButton
                Layout.fillWidth: true
                provider: "email"
                busy: root.login.busy
                onClicked: root.login.continueWithEmail()
            }
            LoginEmailForm {
                visible: root.login.showInlineForm
                Layout.fillWidth: true
                login: root.login
            }
        }
    }
}
