import QtQuick
import Tarvik.Kit
import Tarvik.Settings

// The invite link of a world or scene and the people waiting to be let in. Draws nothing until
// both lists loaded, after a failed load, or for anyone below admin.
Column {
    id: root
    required property InviteLinksModel links
    spacing: 0
    visible: root.links.shown
    Component.onCompleted: root.links.appear()
    Component.onDestruction: root.links.disappear()

    Column {
        width: parent.width
        visible: root.links.waiting.length > 0
        SettingsHeading { text: qsTr("Waiting to join") }
        SettingsHint { text: qsTr("They opened your invite link and signed in. Nobody else is told until you decide.") }
        SettingsRows {
            Repeater {
                model: root.links.waiting
                SettingsRow {
                    required property var modelData
                    title: modelData.name
                    sub: modelData.line
                    SettingsQuietButton {
                        text: qsTr("Decline")
                        enabled: root.links.busy.length === 0
                        onClicked: root.links.decline(modelData.id)
                    }
                    SettingsButton {
                        objectName: "letIn-" + modelData.id
                        text: root.links.busy === modelData.id ? qsTr("Letting in…") : qsTr("Let in")
                        enabled: root.links.busy.length === 0
                        onClicked: root.links.letIn(modelData.id)
                    }
                }
            }
        }
    }
    SettingsHeading { text: qsTr("Invite with a link") }
    SettingsHint { text: root.links.hint }
    SettingsRows {
        SettingsRow {
            visible: !root.links.hasLink
            title: qsTr("No link yet")
            sub: root.links.noLinkReason
            SettingsButton {
                objectName: "makeInviteLink"
                text: root.links.busy === "new" ? qsTr("Making…") : qsTr("Make a link")
                enabled: root.links.busy.length === 0
                onClicked: root.links.makeLink()
            }
        }
        SettingsRow {
            visible: root.links.hasLink
            title: root.links.linkAddress
            sub: root.links.linkDetails
            mono: true
            SettingsButton {
                objectName: "copyInviteLink"
                text: root.links.copied ? qsTr("Copied") : qsTr("Copy")
                onClicked: root.links.copyLink()
            }
        }
        SettingsToggleRow {
            visible: root.links.hasLink
            objectName: "inviteApprovalToggle"
            title: qsTr("You let each person in")
            sub: root.links.requiresApproval ? qsTr("Each person waits here until an admin lets them in.")
                                             : qsTr("Anyone with the link is in as soon as they sign up.")
            checked: root.links.requiresApproval
            switchEnabled: root.links.busy.length === 0
            onToggled: on => root.links.setApproval(on)
        }
        SettingsRow {
            visible: root.links.hasLink
            title: qsTr("Turn the link off")
            sub: qsTr("It stops letting anyone new in. Whoever is in stays in.")
            SettingsQuietButton {
                objectName: "turnOffInviteLink"
                text: qsTr("Turn off")
                enabled: root.links.busy.length === 0
                onClicked: root.links.turnOff()
            }
        }
    }
    SettingsError { text: root.links.error }
}
