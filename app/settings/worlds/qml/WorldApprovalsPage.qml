import QtQuick
import Tarvik.Kit
import Tarvik.Settings

// The approvals page of a world: whether actions wait for a member's approval, and the rules that
// let some calls run without asking.
Column {
    id: root
    required property OrganizationSettingsModel sheet
    spacing: 0

    SettingsRows {
        SettingsToggleRow {
            objectName: "worldApprovalToggle"
            title: qsTr("Ask before actions run")
            sub: qsTr("Sends, writes and payments wait until a member approves them.")
            checked: root.sheet.requireApproval
            onToggled: on => root.sheet.setApproval(on)
        }
    }
    SettingsHeading { text: qsTr("Always allowed") }
    SettingsHint {
        text: root.sheet.rules.length === 0
              ? qsTr("Nothing yet. On a step waiting for approval, open the menu beside Approve and choose this world; the rule lands here.")
              : qsTr("These run without asking. Each came from choosing this world in the menu beside Approve, on a step that waited.")
    }
    SettingsRows {
        visible: root.sheet.rules.length > 0
        Repeater {
            model: root.sheet.rules
            SettingsRow {
                required property var modelData
                required property int index
                title: modelData.title
                sub: modelData.sub
                mono: true
                SettingsQuietButton {
                    objectName: "removeWorldRule-" + index
                    text: qsTr("Remove")
                    onClicked: root.sheet.removeRule(index)
                }
            }
        }
    }
}
