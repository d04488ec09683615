import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Settings

// The add-account sheet: Tarvik Cloud, or a self-hosted server checked before its sign-in screen
// shows. `signInScreen` is the program's sign-in screen (an item with a `login` property); the
// presenter binds `shown` and hears `dismissed`.
KitSheet {
    id: sheet
    radius: 14
    fill: TKPalette.background
    edge: TKPalette.border
    property bool shown: false
    property Component signInScreen: null
    property AddServerModel model: ownModel
    signal dismissed()

    onShownChanged: sheet.shown ? sheet.present() : sheet.close()
    function present() {
        sheet.model.reset();
        sheet.open();
        addressField.forceActiveFocus();
    }

    AddServerModel {
        id: ownModel
    }
    Connections {
        target: sheet.model
        function onCloseRequested() { sheet.close() }
    }

    parent: Overlay.overlay
    padding: 0
    width: Math.max(520, Math.min(580, (parent ? parent.width : 580) - 32))
    height: Math.max(560, Math.min(680, (parent ? parent.height : 680) - 32))
    onClosed: sheet.dismissed()

    contentItem: Item {
        SheetHeader {
            id: header
            width: parent.width
            title: sheet.model.showLogin ? "" : qsTr("Add Account")
            leadingText: qsTr("Cancel")
            onLeadingClicked: sheet.model.cancel()
        }

        // The choice form.
        ScrollView {
            id: form
            visible: !sheet.model.showLogin
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            contentWidth: availableWidth
            clip: true
            Column {
                x: 20
                width: form.availableWidth - 40
                Item { width: parent.width; height: 20 }
                SettingsRows {
                    AbstractButton {
                        id: cloud
                        objectName: "addServer.cloud"
                        width: parent ? parent.width : 0
                        implicitHeight: 60
                        Accessible.name: qsTr("Tarvik Cloud")
                        Accessible.role: Accessible.Button
                        onClicked: sheet.model.chooseCloud()
                        background: Rectangle {
                            color: cloud.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.04) : "transparent"
                            border.width: cloud.visualFocus ? 2 : 0
                            border.color: TKPalette.accentBlueAdaptive
                        }
                        contentItem: RowLayout {
                            spacing: 12
                            Rectangle {
                                Layout.preferredWidth: 36
                                Layout.preferredHeight: 36
                                radius: 18
                                color: Theme.withAlpha(TKPalette.accent, 0.15)
                                SymbolIcon { anchors.centerIn: parent; name: "cloud.fill"; size: 16; color: TKPalette.accent }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Label { Layout.fillWidth: true; text: qsTr("Tarvik Cloud"); font.pixelSize: 16; color: TKPalette.textPrimary }
                                Label { Layout.fillWidth: true; text: qsTr("Add another cloud account"); font.pixelSize: 13; color: TKPalette.textSecondary }
                            }
                            SymbolIcon { name: "arrow.right"; size: 14; color: TKPalette.textTertiary }
                        }
                    }
                }
                SettingsHeading { text: qsTr("Self-Hosted Server") }
                SettingsRows {
                    TextField {
                        id: addressField
                        objectName: "addServer.address"
                        width: parent ? parent.width : 0
                        height: 48
                        placeholderText: "https://tarvik.example.com"
                        text: sheet.model.serverURL
                        font.pixelSize: 15
                        color: TKPalette.textPrimary
                        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                        background: Item {}
                        Accessible.name: qsTr("Server address")
                        onTextEdited: sheet.model.serverURL = addressField.text
                    }
                    Label {
                        objectName: "addServer.error"
                        visible: sheet.model.validationError.length > 0
                        width: parent ? parent.width : 0
                        topPadding: 8
                        bottomPadding: 8
                        wrapMode: Text.Wrap
                        text: sheet.model.validationError
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: TKPalette.error
                    }
                    AbstractButton {
                        id: connect
                        objectName: "addServer.connect"
                        width: parent ? parent.width : 0
                        implicitHeight: 48
                        enabled: sheet.model.canConnect
                        Accessible.name: qsTr("Connect")
                        Accessible.role: Accessible.Button
                        onClicked: sheet.model.connectToServer()
                        background: Rectangle { color: "transparent" }
                        contentItem: RowLayout {
                            opacity: connect.enabled ? 1 : 0.45
                            Label {
                                Layout.fillWidth: true
                                text: qsTr("Connect")
                                font.pixelSize: 16
                                font.weight: Font.DemiBold
                                color: TKPalette.accent
                            }
                            SymbolIcon {
                                visible: !sheet.model.isValidating
                                name: "arrow.right"
                                size: 14
                                color: TKPalette.accent
                            }
                            KitBusyIndicator {
                                objectName: "addServer.checking"
                                visible: sheet.model.isValidating
                                running: visible
                                Layout.preferredWidth: 22
                                Layout.preferredHeight: 22
                                padding: 1
                                scale: 0.8
                            }
                        }
                    }
                }
            }
        }

        // A server that answered the check with something else may still be signed in to; the
        // sign-in screen says so above itself.
        Label {
            id: signInWarning
            objectName: "addServer.warning"
            visible: sheet.model.showLogin && sheet.model.validationError.length > 0
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            leftPadding: 20
            rightPadding: 20
            topPadding: 12
            bottomPadding: 4
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            text: sheet.model.validationError
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: TKPalette.warning
        }

        // The sign-in screen for the chosen server.
        Loader {
            id: signIn
            objectName: "addServer.signIn"
            anchors.top: signInWarning.visible ? signInWarning.bottom : header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            active: sheet.model.showLogin && sheet.model.login !== null && sheet.signInScreen !== null
            sourceComponent: sheet.signInScreen
            Binding {
                target: signIn.item
                when: signIn.item !== null
                property: "login"
                value: sheet.model.login
            }
        }
    }
}
