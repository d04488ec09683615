import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Settings

// The members of a world or scene: the invite button (admins and owners), the members card, the
// invitations card and who can open the place. Failed actions and a resent invitation end in a
// notice; removing and blocking ask first.
Column {
    id: root
    required property MembersSectionModel section
    spacing: 12
    Component.onCompleted: root.section.appear()
    Component.onDestruction: root.section.disappear()

    // The confirmation in view: {kind: "remove" | "block", memberId, title, message, button}.
    property var confirming: null
    function confirm(kind, memberId) {
        const texts = kind === "remove" ? root.section.removeConfirmation(memberId)
                                        : root.section.blockConfirmation(memberId);
        root.confirming = Object.assign({ kind: kind, memberId: memberId }, texts);
        confirmation.open();
    }

    Text {
        x: 8
        text: qsTr("Members")
        font.pixelSize: 13
        color: TKPalette.textTertiary
    }
    AbstractButton {
        id: invite
        objectName: "inviteMember"
        visible: root.section.canInvite
        width: parent.width
        height: inviteLabel.implicitHeight + 32
        Accessible.name: qsTr("Invite Member")
        onClicked: root.section.showingInviteSheet = true
        background: Rectangle {
            radius: 12
            color: TKPalette.secondaryBackground
            border.width: 1
            border.color: Theme.withAlpha(TKPalette.accent, 0.3)
        }
        contentItem: Item {
            Row {
                id: inviteLabel
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                SymbolIcon { name: "person.badge.plus"; size: 16; color: TKPalette.accent }
                Text { text: qsTr("Invite Member"); font.pixelSize: 16; color: TKPalette.accent }
            }
            SymbolIcon {
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                size: 12
                color: TKPalette.textTertiary
            }
        }
    }

    MemberCard {
        visible: root.section.joined.count > 0
        width: parent.width
        members: root.section.joined
        place: root.section.placeNoun
        onRoleChosen: (id, role) => root.section.changeRole(id, role)
        onResendChosen: id => root.section.resend(id)
        onRemoveChosen: id => root.confirm("remove", id)
        onBlockChosen: id => root.confirm("block", id)
        onAddToWorldChosen: id => root.section.addToWorld(id)
    }
    Text {
        visible: root.section.invited.count > 0
        x: 8
        text: qsTr("Invited")
        font.pixelSize: 13
        color: TKPalette.textTertiary
    }
    MemberCard {
        visible: root.section.invited.count > 0
        width: parent.width
        members: root.section.invited
        place: root.section.placeNoun
        onRoleChosen: (id, role) => root.section.changeRole(id, role)
        onResendChosen: id => root.section.resend(id)
        onRemoveChosen: id => root.confirm("remove", id)
        onBlockChosen: id => root.confirm("block", id)
    }
    Column {
        x: 8
        width: parent.width - 16
        spacing: 4
        Text {
            visible: root.section.accessText.length > 0
            width: parent.width
            text: root.section.accessText
            font.pixelSize: 13
            color: TKPalette.textTertiary
            wrapMode: Text.Wrap
        }
        RolesExplainerLink { onClicked: root.section.openRolesGuide() }
    }

    SettingsDialog {
        id: confirmation
        objectName: "memberConfirmation"
        title: root.confirming ? root.confirming.title : ""
        message: root.confirming ? root.confirming.message : ""
        onClosed: root.confirming = null
        SettingsButton {
            objectName: "confirmMemberAction"
            kind: "danger"
            text: root.confirming ? root.confirming.button : ""
            onClicked: {
                const c = root.confirming;
                confirmation.close();
                if (c && c.kind === "remove")
                    root.section.remove(c.memberId);
                else if (c)
                    root.section.block(c.memberId);
            }
        }
        SettingsButton {
            text: qsTr("Cancel")
            onClicked: confirmation.close()
        }
    }
    Connections {
        target: root.section
        function onNoticeChanged() { root.section.hasNotice ? notice.open() : notice.close() }
        function onShowingInviteSheetChanged() { root.section.showingInviteSheet ? inviteSheet.open() : inviteSheet.close() }
    }
    SettingsDialog {
        id: notice
        objectName: "membersNotice"
        title: root.section.noticeTitle
        message: root.section.noticeMessage
        onClosed: root.section.dismissNotice()
        SettingsButton {
            text: qsTr("OK")
            onClicked: root.section.dismissNotice()
        }
    }
    // The invite sheet, made for each opening.
    KitSheet {
        id: inviteSheet
        objectName: "inviteSheet"
        parent: Overlay.overlay
        width: parent ? Math.max(520, Math.min(600, parent.width - 48)) : 520
        height: parent ? Math.max(560, Math.min(680, parent.height - 48)) : 560
        padding: 0
        closePolicy: Popup.CloseOnPressOutside
        property SceneInviteModel invite: null
        onAboutToShow: inviteSheet.invite = root.section.makeInvite(inviteSheet)
        onClosed: {
            root.section.showingInviteSheet = false;
            inviteSheet.invite = null;
        }
        background: Rectangle { radius: 16; color: TKPalette.background; border.color: TKPalette.border }
        contentItem: Item {
            clip: true
            Loader {
                anchors.fill: parent
                active: inviteSheet.invite !== null
                sourceComponent: SceneInviteSheet {
                    invite: inviteSheet.invite
                    onDismissed: inviteSheet.close()
                }
            }
        }
    }
}
