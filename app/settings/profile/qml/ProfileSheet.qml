import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Settings

// The profile sheet over the window: every signed-in account (each opens its page), "Add Account",
// the appearance, the active account's deletion and signing out of all accounts. The presenter
// binds `shown` and hears `dismissed` when the sheet closes.
KitSheet {
    id: sheet
    radius: 14
    fill: TKPalette.background
    edge: TKPalette.border
    property bool shown: false
    // Tests and screens hand in a model of their own; otherwise one over the installed services.
    property ProfileSheetModel model: ownModel
    // The program's sign-in screen for the add-account sheet (an item with a `login` property).
    property Component signInScreen: null
    signal dismissed()
    objectName: "profileSheet"

    onShownChanged: sheet.shown ? sheet.present() : sheet.close()
    Component.onCompleted: if (sheet.shown) sheet.present()
    function present() {
        while (stack.depth > 1)
            sheet.popPage();
        sheet.open();
    }
    function openAccount(accountId, confirmDelete) {
        const page = sheet.model.makeAccountPage(accountId, confirmDelete);
        if (page)
            stack.push(accountPage, { page: page });
    }
    // The add-account sheet's model and the account page on top, for the screen pictures.
    readonly property alias addServerModel: addServer.model
    function currentPage() {
        return stack.currentItem && stack.currentItem.page ? stack.currentItem.page : null;
    }
    function openAddAccount() {
        addServer.shown = true;
    }
    function popPage() {
        const item = stack.currentItem;
        stack.pop(null, StackView.Immediate);
        if (item && item.page)
            sheet.model.releasePage(item.page);
    }

    ProfileSheetModel {
        id: ownModel
    }
    Connections {
        target: sheet.model
        function onCloseRequested() { sheet.close() }
    }

    parent: Overlay.overlay
    padding: 0
    width: Math.max(520, Math.min(620, (parent ? parent.width : 620) - 32))
    height: Math.max(560, Math.min(760, (parent ? parent.height : 760) - 32))
    onClosed: {
        while (stack.depth > 1)
            sheet.popPage();
        sheet.dismissed();
    }

    contentItem: StackView {
        id: stack
        clip: true
        initialItem: accountsPage
    }

    AddServerSheet {
        id: addServer
        objectName: "profile.addServerSheet"
        signInScreen: sheet.signInScreen
        onDismissed: addServer.shown = false
    }

    Component {
        id: accountPage
        AccountDetailPage {
            onBack: sheet.popPage()
            onCloseSheet: sheet.close()
        }
    }

    Component {
        id: accountsPage
        Item {
            SheetHeader {
                id: header
                width: parent.width
                title: qsTr("Accounts")
                trailing: KitButton {
                    objectName: "profile.done"
                    text: qsTr("Done")
                    textColor: TKPalette.accent
                    font.weight: Font.DemiBold
                    onClicked: sheet.close()
                }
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

                    SettingsHeading { text: qsTr("Accounts") }
                    SettingsRows {
                        Repeater {
                            model: sheet.model.accounts
                            delegate: AbstractButton {
                                id: row
                                required property string accountId
                                required property string host
                                required property string subtitle
                                required property bool subtitleFromRecord
                                required property bool isCloud
                                required property string avatarUrl
                                objectName: "profile.account." + row.accountId
                                width: parent ? parent.width : 0
                                implicitHeight: 56
                                Accessible.name: row.host + ", " + row.subtitle
                                Accessible.role: Accessible.Button
                                onClicked: sheet.openAccount(row.accountId, false)
                                contentItem: RowLayout {
                                    spacing: 12
                                    AccountAvatar {
                                        Layout.preferredWidth: 40
                                        Layout.preferredHeight: 40
                                        url: row.avatarUrl
                                        isCloud: row.isCloud
                                    }
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 2
                                        Label {
                                            Layout.fillWidth: true
                                            text: row.host
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            font.pixelSize: 16
                                            color: TKPalette.textPrimary
                                        }
                                        Label {
                                            Layout.fillWidth: true
                                            text: row.subtitle
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                            font.pixelSize: 13
                                            color: row.subtitleFromRecord ? TKPalette.textSecondary : TKPalette.textTertiary
                                        }
                                    }
                                    SymbolIcon {
                                        name: "chevron.right"
                                        size: 13
                                        color: TKPalette.textTertiary
                                    }
                                }
                                background: Rectangle {
                                    color: row.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.04) : "transparent"
                                    border.width: row.visualFocus ? 2 : 0
                                    border.color: TKPalette.accentBlueAdaptive
                                }
                            }
                        }
                        AbstractButton {
                            id: addAccount
                            objectName: "profile.addAccount"
                            width: parent ? parent.width : 0
                            implicitHeight: 52
                            Accessible.name: qsTr("Add Account")
                            Accessible.role: Accessible.Button
                            onClicked: sheet.openAddAccount()
                            contentItem: RowLayout {
                                spacing: 12
                                SymbolIcon {
                                    Layout.preferredWidth: 40
                                    name: "plus.circle.fill"
                                    size: 28
                                    color: TKPalette.accent
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: qsTr("Add Account")
                                    font.pixelSize: 16
                                    color: TKPalette.accent
                                }
                            }
                            background: Rectangle {
                                color: addAccount.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.04) : "transparent"
                                border.width: addAccount.visualFocus ? 2 : 0
                                border.color: TKPalette.accentBlueAdaptive
                            }
                        }
                    }
                    SettingsFooter {
                        visible: sheet.model.accountsFooter.length > 0
                        text: sheet.model.accountsFooter
                    }

                    SettingsHeading { text: qsTr("Appearance") }
                    SettingsRows {
                        Item {
                            width: parent ? parent.width : 0
                            implicitHeight: 52
                            SegmentedControl {
                                objectName: "profile.appearance"
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width
                                options: [qsTr("System"), qsTr("Light"), qsTr("Dark")]
                                current: sheet.model.appearance
                                onPicked: index => sheet.model.appearance = index
                                Accessible.name: qsTr("Appearance")
                            }
                        }
                    }

                    Item {
                        width: parent.width
                        height: 20
                        visible: sheet.model.showsDelete
                    }
                    SettingsRows {
                        visible: sheet.model.showsDelete
                        AbstractButton {
                            id: deleteEntry
                            objectName: "profile-delete-account"
                            width: parent ? parent.width : 0
                            implicitHeight: 48
                            Accessible.name: qsTr("Delete Account")
                            Accessible.role: Accessible.Button
                            onClicked: sheet.openAccount(sheet.model.activeAccountId, true)
                            contentItem: RowLayout {
                                spacing: 12
                                SymbolIcon { name: "person.crop.circle.badge.minus"; size: 17; color: TKPalette.error }
                                Label {
                                    Layout.fillWidth: true
                                    text: qsTr("Delete Account")
                                    font.pixelSize: 16
                                    color: TKPalette.error
                                }
                                SymbolIcon { name: "chevron.right"; size: 13; color: TKPalette.textTertiary }
                            }
                            background: Rectangle { color: "transparent" }
                        }
                    }

                    Item {
                        width: parent.width
                        height: 20
                        visible: sheet.model.showsSignOutAll
                    }
                    SettingsRows {
                        visible: sheet.model.showsSignOutAll
                        AbstractButton {
                            id: signOutAll
                            objectName: "profile.signOutAll"
                            width: parent ? parent.width : 0
                            implicitHeight: 48
                            Accessible.name: qsTr("Sign Out From All Accounts")
                            Accessible.role: Accessible.Button
                            onClicked: sheet.model.signOutAll()
                            contentItem: RowLayout {
                                spacing: 12
                                SymbolIcon { name: "rectangle.portrait.and.arrow.right"; size: 17; color: TKPalette.error }
                                Label {
                                    Layout.fillWidth: true
                                    text: qsTr("Sign Out From All Accounts")
                                    font.pixelSize: 16
                                    color: TKPalette.error
                                }
                            }
                            background: Rectangle { color: "transparent" }
                        }
                    }
                    Item { width: parent.width; height: 24 }
                }
            }
        }
    }
}
