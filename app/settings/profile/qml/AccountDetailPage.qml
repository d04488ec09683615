import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Settings

// The page of one account on the profile sheet's stack: who it is, the handle, the reading
// language, the writing rules and secrets, the API key, GitHub permissions, the account's web
// pages, sign-out and deletion. `back` returns to the list; `closeSheet` closes the whole sheet.
Item {
    id: root
    required property AccountDetailModel page
    signal back()
    signal closeSheet()
    objectName: "profile.accountPage"

    StackView.onActivated: root.page.appear()
    Component.onCompleted: if (StackView.view === null) root.page.appear()
    Connections {
        target: root.page
        function onLeaveRequested() { root.back() }
        function onCloseSheetRequested() { root.closeSheet() }
    }

    function pushPersonal(component) {
        if (root.StackView.view)
            root.StackView.view.push(component);
    }

    SheetHeader {
        id: header
        width: parent.width
        title: root.page.title
        leadingText: qsTr("Accounts")
        onLeadingClicked: root.back()
    }

    ScrollView {
        id: scroll
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: availableWidth
        clip: true
        Column {
            x: 20
            width: scroll.availableWidth - 40
            spacing: 0

            Item { width: parent.width; height: 16 }
            // Who the account belongs to.
            SettingsRows {
                RowLayout {
                    width: parent ? parent.width : 0
                    height: 84
                    spacing: 16
                    Item {
                        Layout.preferredWidth: root.page.hasUser ? 60 : 40
                        Layout.preferredHeight: root.page.hasUser ? 60 : 40
                        SymbolIcon {
                            anchors.centerIn: parent
                            visible: root.page.hasUser ? avatar.phase !== CachedImageView.Success : true
                            name: root.page.hasUser ? "person.circle.fill" : (root.page.isCloud ? "cloud.fill" : "server.rack")
                            size: root.page.hasUser ? 60 : 32
                            color: root.page.hasUser ? TKPalette.textSecondary : TKPalette.textTertiary
                        }
                        CachedAsyncImage {
                            id: avatar
                            anchors.fill: parent
                            visible: root.page.avatarUrl.length > 0
                            url: root.page.avatarUrl
                            fillMode: Image.PreserveAspectCrop
                            cornerRadius: width / 2
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Label {
                            Layout.fillWidth: true
                            text: root.page.headerTitle
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 17
                            font.weight: Font.DemiBold
                            color: TKPalette.textPrimary
                        }
                        Label {
                            Layout.fillWidth: true
                            visible: root.page.headerDetail.length > 0
                            text: root.page.headerDetail
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 13
                            color: TKPalette.textSecondary
                        }
                        Label {
                            Layout.fillWidth: true
                            text: root.page.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 13
                            color: TKPalette.textTertiary
                        }
                    }
                }
            }

            // Handle.
            Column {
                width: parent.width
                visible: root.page.hasUser
                SettingsHeading { text: qsTr("Handle") }
                SettingsRows {
                    RowLayout {
                        width: parent ? parent.width : 0
                        height: 48
                        spacing: 2
                        Label { text: "@"; font.pixelSize: 16; color: TKPalette.textTertiary }
                        TextField {
                            id: handleField
                            objectName: "profile.handleField"
                            Layout.fillWidth: true
                            placeholderText: qsTr("handle")
                            text: root.page.handleDraft
                            font.pixelSize: 16
                            color: TKPalette.textPrimary
                            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                            background: Item {}
                            Accessible.name: qsTr("Handle")
                            onTextEdited: root.page.handleDraft = handleField.text
                            onAccepted: root.page.submitHandle()
                        }
                        KitButton {
                            objectName: "profile.saveHandle"
                            visible: root.page.handleDirty
                            enabled: !root.page.isSavingHandle
                            text: root.page.isSavingHandle ? qsTr("Saving…") : qsTr("Save")
                            textColor: TKPalette.accent
                            onClicked: root.page.saveHandle()
                        }
                    }
                }
                Item {
                    width: parent.width
                    implicitHeight: handleFooter.implicitHeight + 6
                    height: implicitHeight
                    Text {
                        id: handleFooter
                        objectName: "profile.handleFooter"
                        x: 12
                        y: 6
                        width: parent.width - 24
                        text: root.page.handleError.length > 0 ? root.page.handleError
                                                              : qsTr("How people tag you, and how you show on jobs and in chats.")
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: root.page.handleError.length > 0 ? TKPalette.error : TKPalette.textTertiary
                        wrapMode: Text.Wrap
                    }
                }
            }

            // Reading language.
            Column {
                width: parent.width
                visible: root.page.hasUser
                SettingsHeading { text: qsTr("Language") }
                SettingsRows {
                    RowLayout {
                        width: parent ? parent.width : 0
                        height: 52
                        Label {
                            Layout.fillWidth: true
                            text: qsTr("Reading language")
                            font.pixelSize: 16
                            color: TKPalette.textPrimary
                        }
                        ComboBox {
                            objectName: "profile.language"
                            Layout.preferredWidth: 200
                            model: root.page.languages
                            textRole: "name"
                            currentIndex: root.page.languageIndex
                            Accessible.name: qsTr("Reading language")
                            onActivated: index => root.page.setReadingLanguage(index)
                        }
                    }
                    KitButton {
                        objectName: "profile.resetOverrides"
                        visible: root.page.hasOverrides
                        height: visible ? 44 : 0
                        text: qsTr("Reset cards set individually")
                        textColor: TKPalette.accent
                        onClicked: root.page.resetOverrides()
                    }
                }
                SettingsFooter { text: qsTr("Cards render in this language, and Tarvik writes back to you in it.") }
            }

            // Writing rules and secrets.
            PersonRulesSection {
                width: parent.width
                visible: root.page.hasUser
                rules: root.page.rules
                onOpenEditor: root.pushPersonal(rulesEditor)
            }
            YourSecretsSection {
                width: parent.width
                visible: root.page.hasUser
                secrets: root.page.secrets
                onOpenPage: root.pushPersonal(secretsPage)
            }

            // Developer.
            Column {
                width: parent.width
                visible: root.page.hasUser && root.page.hasAPIKey
                SettingsHeading { text: qsTr("Developer") }
                SettingsRows {
                    AbstractButton {
                        id: copyKey
                        objectName: "profile.copyAPIKey"
                        width: parent ? parent.width : 0
                        implicitHeight: 56
                        Accessible.name: qsTr("Copy API Key")
                        Accessible.role: Accessible.Button
                        onClicked: root.page.copyAPIKey()
                        background: Rectangle { color: "transparent" }
                        contentItem: RowLayout {
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Label { Layout.fillWidth: true; text: qsTr("API Key"); font.pixelSize: 13; color: TKPalette.textSecondary }
                                Label {
                                    Layout.fillWidth: true
                                    text: root.page.maskedAPIKey
                                    textFormat: Text.PlainText
                                    font.pixelSize: 14
                                    font.family: Theme.monospaceFamily
                                    color: TKPalette.textPrimary
                                }
                            }
                            SymbolIcon {
                                objectName: "profile.apiKeyMark"
                                name: root.page.apiKeyCopied ? "checkmark" : "doc.on.doc"
                                size: 14
                                color: root.page.apiKeyCopied ? TKPalette.success : TKPalette.textTertiary
                            }
                        }
                    }
                }
            }

            // GitHub permissions.
            Column {
                width: parent.width
                visible: root.page.hasUser && root.page.isGitHubAccount
                SettingsHeading { text: qsTr("GitHub Permissions") }
                SettingsRows {
                    RowLayout {
                        objectName: "profile.permissionsChecking"
                        visible: root.page.isLoadingPermissions
                        width: parent ? parent.width : 0
                        height: visible ? 44 : 0
                        spacing: 8
                        KitBusyIndicator { Layout.preferredWidth: 22; Layout.preferredHeight: 22; padding: 1; running: parent.visible }
                        Label {
                            Layout.fillWidth: true
                            text: qsTr("Checking permissions...")
                            font.pixelSize: 13
                            color: TKPalette.textSecondary
                        }
                    }
                    Label {
                        objectName: "profile.permissionError"
                        visible: !root.page.isLoadingPermissions && root.page.permissionError.length > 0
                        width: parent ? parent.width : 0
                        topPadding: 12
                        bottomPadding: 12
                        wrapMode: Text.Wrap
                        text: root.page.permissionError
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: TKPalette.error
                    }
                    Repeater {
                        model: !root.page.isLoadingPermissions && root.page.permissionError.length === 0
                               ? root.page.permissions : []
                        delegate: RowLayout {
                            required property var modelData
                            width: parent ? parent.width : 0
                            height: 56
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                RowLayout {
                                    spacing: 8
                                    Label {
                                        text: modelData.name
                                        textFormat: Text.PlainText
                                        font.pixelSize: 16
                                        color: TKPalette.textPrimary
                                    }
                                    Rectangle {
                                        visible: modelData.required
                                        implicitWidth: badge.implicitWidth + 8
                                        implicitHeight: badge.implicitHeight + 2
                                        radius: height / 2
                                        color: TKPalette.accent
                                        Text {
                                            id: badge
                                            anchors.centerIn: parent
                                            text: qsTr("Required")
                                            font.pixelSize: 9
                                            font.weight: Font.Medium
                                            color: "white"
                                        }
                                    }
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: modelData.description
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.pixelSize: 13
                                    color: TKPalette.textTertiary
                                }
                            }
                            SymbolIcon {
                                name: modelData.granted ? "checkmark.circle.fill" : "xmark.circle.fill"
                                size: 18
                                color: modelData.granted ? TKPalette.success : TKPalette.error
                            }
                        }
                    }
                    AbstractButton {
                        id: reauth
                        objectName: "profile.reauthorize"
                        visible: !root.page.isLoadingPermissions && root.page.permissionError.length === 0
                                 && root.page.showsReauthorize
                        width: parent ? parent.width : 0
                        implicitHeight: visible ? 44 : 0
                        Accessible.name: qsTr("Re-authorize GitHub Access")
                        Accessible.role: Accessible.Link
                        onClicked: root.page.openReauthorize()
                        background: Rectangle { color: "transparent" }
                        contentItem: RowLayout {
                            spacing: 8
                            SymbolIcon { name: "arrow.triangle.2.circlepath"; size: 15; color: TKPalette.accent }
                            Label {
                                Layout.fillWidth: true
                                text: qsTr("Re-authorize GitHub Access")
                                font.pixelSize: 15
                                color: TKPalette.accent
                            }
                        }
                    }
                }
                Item {
                    visible: root.page.showsPermissionWarning
                    width: parent.width
                    implicitHeight: warning.implicitHeight + 6
                    height: visible ? implicitHeight : 0
                    Text {
                        id: warning
                        x: 12
                        y: 6
                        width: parent.width - 24
                        text: qsTr("Some required permissions are missing. Re-authorize to grant access to private repositories.")
                        font.pixelSize: 12
                        color: TKPalette.warning
                        wrapMode: Text.Wrap
                    }
                }
            }

            // The account's web pages.
            Column {
                width: parent.width
                visible: root.page.hasUser
                SettingsHeading { text: qsTr("Account") }
                SettingsRows {
                    AccountLinkRow {
                        objectName: "profile.signInMethods"
                        symbol: "person.badge.key"
                        text: qsTr("Sign-in Methods")
                        onClicked: root.page.openSignInMethods()
                    }
                    AccountLinkRow {
                        objectName: "profile.changePassword"
                        visible: root.page.showsChangePassword
                        symbol: "lock.rotation"
                        text: qsTr("Change Password")
                        onClicked: root.page.openChangePassword()
                    }
                }
            }

            Item { width: parent.width; height: 24 }
            SettingsRows {
                AbstractButton {
                    id: signOut
                    objectName: "profile.signOut"
                    width: parent ? parent.width : 0
                    implicitHeight: 48
                    Accessible.name: qsTr("Sign Out")
                    Accessible.role: Accessible.Button
                    onClicked: root.page.signOut()
                    background: Rectangle { color: "transparent" }
                    contentItem: RowLayout {
                        spacing: 12
                        SymbolIcon { name: "rectangle.portrait.and.arrow.right"; size: 17; color: TKPalette.error }
                        Label { Layout.fillWidth: true; text: qsTr("Sign Out"); font.pixelSize: 16; color: TKPalette.error }
                    }
                }
            }

            Item { width: parent.width; height: 24 }
            SettingsRows {
                Label {
                    objectName: "profile.deleteError"
                    visible: root.page.deleteAccountError.length > 0
                    width: parent ? parent.width : 0
                    topPadding: 10
                    bottomPadding: 10
                    wrapMode: Text.Wrap
                    text: root.page.deleteAccountError
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: TKPalette.error
                }
                AbstractButton {
                    id: deleteButton
                    objectName: "delete-account-button"
                    width: parent ? parent.width : 0
                    implicitHeight: 48
                    enabled: !root.page.isDeletingAccount
                    Accessible.name: qsTr("Delete Account")
                    Accessible.role: Accessible.Button
                    onClicked: root.page.requestDelete()
                    background: Rectangle { color: "transparent" }
                    contentItem: RowLayout {
                        spacing: 12
                        KitBusyIndicator {
                            visible: root.page.isDeletingAccount
                            running: visible
                            padding: 1
                            Layout.preferredWidth: 20
                            Layout.preferredHeight: 20
                        }
                        SymbolIcon {
                            visible: !root.page.isDeletingAccount
                            name: "person.crop.circle.badge.minus"
                            size: 17
                            color: TKPalette.error
                        }
                        Label {
                            Layout.fillWidth: true
                            text: qsTr("Delete Account")
                            font.pixelSize: 16
                            color: TKPalette.error
                            opacity: deleteButton.enabled ? 1 : 0.5
                        }
                    }
                }
            }
            SettingsFooter { text: root.page.deleteFooter }
            Item { width: parent.width; height: 24 }
        }
    }

    // The delete confirmation; closing it any other way cancels.
    SettingsDialog {
        id: confirm
        objectName: "profile.deleteConfirm"
        title: qsTr("Delete Account?")
        message: root.page.deleteMessage
        visible: root.page.showingDeleteConfirm
        onClosed: root.page.cancelDelete()
        SettingsButton {
            objectName: "profile.confirmDelete"
            kind: "danger"
            text: qsTr("Delete Account")
            onClicked: root.page.confirmDelete()
        }
        SettingsButton {
            objectName: "profile.cancelDelete"
            text: qsTr("Cancel")
            onClicked: root.page.cancelDelete()
        }
    }

    Component {
        id: rulesEditor
        PersonRulesEditor {
            rules: root.page.rules
            onBack: if (StackView.view) StackView.view.pop()
        }
    }
    Component {
        id: secretsPage
        YourSecretsPage {
            secrets: root.page.secrets
            onBack: if (StackView.view) StackView.view.pop()
        }
    }
}
