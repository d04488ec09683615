import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Settings

// The sheet that invites a person to a world or scene: the header with Cancel and the send button,
// the search field, then the matches, the chosen person with the role, or the outcome of an e-mail
// invitation.
Rectangle {
    id: root
    required property SceneInviteModel invite
    signal dismissed()
    color: TKPalette.background
    implicitWidth: 520
    implicitHeight: 560
    Component.onCompleted: root.invite.appear()

    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: root.dismissed()
    }
    Connections {
        target: root.invite
        function onCloseRequested() { root.dismissed() }
    }

    Item {
        id: header
        width: parent.width
        height: 48
        SettingsQuietButton {
            objectName: "inviteCancel"
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Cancel")
            contentItem: Text {
                text: qsTr("Cancel")
                font.pixelSize: 16
                color: TKPalette.textSecondary
            }
            onClicked: root.dismissed()
        }
        Text {
            anchors.centerIn: parent
            text: qsTr("Invite Member")
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        KitBusyIndicator {
            visible: root.invite.isSending
            running: visible
            width: 24
            height: 24
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
        }
        AbstractButton {
            id: send
            objectName: "inviteSend"
            visible: !root.invite.isSending
            enabled: root.invite.canSend && !root.invite.emailed
            opacity: root.invite.emailed ? 0 : 1
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: root.invite.sendTitle
            onClicked: root.invite.sendInvite()
            background: null
            contentItem: Text {
                text: root.invite.sendTitle
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: root.invite.canSend ? TKPalette.accent : TKPalette.textTertiary
            }
        }
    }

    // The outcome of an e-mail invitation.
    Column {
        visible: root.invite.emailed
        // Done is the outcome's default button: it takes the keys as the outcome shows.
        onVisibleChanged: if (visible) done.forceActiveFocus()
        anchors.top: header.bottom
        anchors.topMargin: 32
        width: parent.width
        spacing: 24
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "checkmark.circle.fill"
            size: 48
            color: TKPalette.success
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.invite.outcomeTitle
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        Text {
            x: 24
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.invite.outcomeSentence
            textFormat: Text.PlainText
            font.pixelSize: 16
            color: TKPalette.textSecondary
        }
        AbstractButton {
            id: done
            objectName: "inviteDone"
            x: 24
            width: parent.width - 48
            height: 52
            Accessible.name: qsTr("Done")
            onClicked: root.dismissed()
            Keys.onReturnPressed: root.dismissed()
            Keys.onEnterPressed: root.dismissed()
            background: Rectangle { radius: 12; color: TKPalette.accent }
            contentItem: Text {
                text: qsTr("Done")
                color: "white"
                font.pixelSize: 17
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    // The search field.
    Rectangle {
        id: searchCard
        visible: !root.invite.emailed
        anchors.top: header.bottom
        x: 24
        width: parent.width - 48
        height: field.implicitHeight + 32
        radius: 12
        color: TKPalette.secondaryBackground
        border.width: 1
        border.color: root.invite.inviteeKind.length > 0 ? TKPalette.accent : TKPalette.border
        SymbolIcon {
            id: magnifier
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            name: "magnifyingglass"
            size: 16
            color: TKPalette.textTertiary
        }
        TextField {
            id: field
            objectName: "inviteSearch"
            anchors.left: magnifier.right
            anchors.leftMargin: 12
            anchors.right: trailing.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            background: null
            padding: 0
            font.pixelSize: 16
            color: TKPalette.textPrimary
            placeholderText: root.invite.placeholder
            placeholderTextColor: TKPalette.textTertiary
            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            focus: true
            text: root.invite.searchText
            onTextEdited: root.invite.searchText = field.text
            onAccepted: root.invite.submit()
            Accessible.name: root.invite.placeholder
        }
        Item {
            id: trailing
            width: 20
            height: 20
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            KitBusyIndicator {
                anchors.fill: parent
                visible: root.invite.isSearching
                running: visible
            }
            AbstractButton {
                objectName: "inviteClear"
                anchors.fill: parent
                visible: !root.invite.isSearching && root.invite.searchText.length > 0
                Accessible.name: qsTr("Clear")
                onClicked: root.invite.clearSearch()
                background: null
                contentItem: SymbolIcon { name: "xmark.circle.fill"; size: 16; color: TKPalette.textTertiary }
            }
        }
    }

    ScrollView {
        id: body
        visible: !root.invite.emailed
        anchors.top: searchCard.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width
        contentWidth: availableWidth
        clip: true

        Column {
            width: body.availableWidth
            spacing: 12
            bottomPadding: 24

            // Nobody chosen yet: the matches.
            Column {
                visible: root.invite.inviteeKind.length === 0
                x: 24
                width: parent.width - 48
                spacing: 12

                AbstractButton {
                    objectName: "inviteByEmail"
                    visible: root.invite.emailCandidate.length > 0
                    width: parent.width
                    height: emailRow.implicitHeight + 32
                    Accessible.name: qsTr("Invite by email")
                    onClicked: root.invite.selectEmail()
                    background: Rectangle {
                        radius: 12
                        color: TKPalette.secondaryBackground
                        border.width: 1
                        border.color: Theme.withAlpha(TKPalette.accent, 0.3)
                    }
                    contentItem: Item {
                        Row {
                            id: emailRow
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 16
                            InviteEnvelope { size: 40 }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 2
                                Text { text: qsTr("Invite by email"); font.pixelSize: 16; color: TKPalette.textPrimary }
                                Text { text: root.invite.emailCandidate; textFormat: Text.PlainText; font.pixelSize: 13; color: TKPalette.textSecondary }
                            }
                        }
                        SymbolIcon {
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            name: "paperplane"
                            size: 16
                            color: TKPalette.accent
                        }
                    }
                }

                InviteSection {
                    title: qsTr("World Members")
                    rows: root.invite.worldMembers
                    delegate: Component {
                        InviteRow {
                            title: entry.handle
                            detail: entry.detail
                            detailAccent: true
                            initials: entry.initials
                            avatarUrl: entry.avatarUrl
                            trailingSymbol: "plus.circle.fill"
                            onClicked: root.invite.selectWorldMember(entry.id)
                        }
                    }
                }
                InviteSection {
                    title: qsTr("GitHub Users")
                    rows: root.invite.githubHits
                    delegate: Component {
                        InviteRow {
                            title: "@" + entry.login
                            initials: entry.initials
                            avatarUrl: entry.avatarUrl
                            onClicked: root.invite.selectGitHubHit(entry.index)
                        }
                    }
                }
                InviteSection {
                    title: qsTr("Suggested from GitHub")
                    rows: root.invite.suggestions
                    delegate: Component {
                        InviteRow {
                            title: "@" + entry.login
                            size: 44
                            initials: entry.initials
                            avatarUrl: entry.avatarUrl
                            relation: entry.relation
                            relationSymbol: entry.relationSymbol
                            onClicked: root.invite.selectSuggestion(entry.index)
                        }
                    }
                }
                Row {
                    visible: root.invite.searchText.length === 0 && root.invite.suggestions.length === 0
                             && root.invite.isLoadingSuggestions
                    anchors.horizontalCenter: parent.horizontalCenter
                    topPadding: 16
                    spacing: 8
                    KitBusyIndicator { width: 20; height: 20; running: parent.visible }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Loading suggestions...")
                        font.pixelSize: 13
                        color: TKPalette.textTertiary
                    }
                }
                Column {
                    visible: root.invite.emptyState.length > 0
                    width: parent.width
                    topPadding: 32
                    spacing: 16
                    SymbolIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: root.invite.emptyState === "start" ? "envelope.badge.person.crop"
                                                                 : "person.crop.circle.badge.questionmark"
                        size: 40
                        color: TKPalette.textTertiary
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: root.invite.emptyTitle
                        textFormat: Text.PlainText
                        font.pixelSize: 16
                        color: TKPalette.textSecondary
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: root.invite.emptyState === "start"
                              ? qsTr("They get an invite by email and join once they sign in with that address.")
                              : qsTr("Try a different name, or type their email address.")
                        font.pixelSize: 13
                        color: TKPalette.textTertiary
                    }
                }
            }

            // The chosen person, the role and the error of a failed send.
            Column {
                visible: root.invite.inviteeKind.length > 0
                x: 24
                width: parent.width - 48
                spacing: 24
                Rectangle {
                    objectName: "inviteeCard"
                    width: parent.width
                    height: Math.max(44, cardTexts.implicitHeight) + 32
                    radius: 16
                    color: TKPalette.secondaryBackground
                    border.width: 1
                    border.color: TKPalette.border
                    Item {
                        id: cardAvatar
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 44
                        height: 44
                        InviteEnvelope { visible: root.invite.inviteeKind === "email"; size: 44 }
                        InviteAvatar {
                            visible: root.invite.inviteeKind !== "email"
                            size: 44
                            initials: root.invite.inviteeInitials
                            avatarUrl: root.invite.inviteeAvatar
                            initialsColor: TKPalette.textSecondary
                        }
                    }
                    Column {
                        id: cardTexts
                        anchors.left: cardAvatar.right
                        anchors.leftMargin: 16
                        anchors.right: cardTrailing.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            text: root.invite.inviteeTitle
                            textFormat: Text.PlainText
                            font.pixelSize: 16
                            color: TKPalette.textPrimary
                            elide: Text.ElideRight
                        }
                        Text {
                            width: parent.width
                            text: root.invite.inviteeSubtitle
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: TKPalette.textTertiary
                            wrapMode: Text.Wrap
                            maximumLineCount: 3
                            elide: Text.ElideRight
                        }
                    }
                    Row {
                        id: cardTrailing
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        KitBusyIndicator { visible: root.invite.isLoadingDetails; running: visible; width: 18; height: 18 }
                        AbstractButton {
                            objectName: "inviteChange"
                            Accessible.name: qsTr("Change")
                            onClicked: root.invite.changeInvitee()
                            background: null
                            contentItem: Text { text: qsTr("Change"); font.pixelSize: 13; color: TKPalette.textSecondary }
                        }
                    }
                }
                RolePicker {
                    width: parent.width
                    roles: root.invite.roles
                    selection: root.invite.selectedRole
                    onPicked: role => root.invite.selectedRole = role
                }
                Row {
                    visible: root.invite.sendError.length > 0
                    width: parent.width
                    spacing: 6
                    SymbolIcon { name: "exclamationmark.triangle"; size: 13; color: TKPalette.error }
                    Text {
                        width: parent.width - 20
                        text: root.invite.sendError
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 13
                        color: TKPalette.error
                    }
                }
            }
        }
    }
}
