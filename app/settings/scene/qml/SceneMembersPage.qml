import QtQuick
import Tarvik.Kit
import Tarvik.Settings

// The members page of a scene: whether the whole world can open it, its members and invitations,
// and its invite link.
Column {
    id: root
    required property SceneSettingsModel sheet
    spacing: 18

    Column {
        width: parent.width
        SettingsRows {
            SettingsToggleRow {
                objectName: "visibleToOrgToggle"
                title: qsTr("Everyone in the world can open it")
                sub: qsTr("Off: only the people below can open it. The world's admins see its name and cost, nothing else.")
                checked: root.sheet.isVisibleToOrg
                onToggled: on => root.sheet.setVisible(on)
            }
        }
        SettingsError { text: root.sheet.visibilityError }
    }
    MembersSection {
        width: parent.width
        section: root.sheet.members
    }
    SettingsInviteLinks {
        width: parent.width
        links: root.sheet.inviteLinks
    }
}
