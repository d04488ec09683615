import QtQuick
import Tarvik.Kit
import Tarvik.Settings

// The sharing page of a world: turning its public page and every cell link off at once.
SettingsRows {
    id: root
    required property OrganizationSettingsModel sheet
    SettingsRow {
        title: qsTr("Turn off every link")
        sub: root.sheet.linksSubtitle
        SettingsButton {
            objectName: "linksOffButton"
            kind: "danger"
            text: root.sheet.isDisablingLinks ? qsTr("Turning off…") : qsTr("Turn off all")
            enabled: root.sheet.canDisableLinks
            opacity: enabled ? 1 : 0.5
            onClicked: root.sheet.disableAllLinks()
        }
    }
}
