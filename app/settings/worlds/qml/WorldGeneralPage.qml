import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Settings

// The general page of a world: name and address, the description the agent reads, job alerts, the
// owner's delete row, the Advanced block of feature flags and the privacy and terms links.
Column {
    id: root
    required property OrganizationSettingsModel sheet
    property bool showingAdvanced: false
    signal advancedToggled()
    signal deleteAsked()
    spacing: 0

    SettingsRows {
        SettingsRow {
            title: qsTr("Name")
            SettingsTextField {
                id: nameField
                objectName: "worldNameSetting"
                placeholderText: qsTr("World name")
                text: root.sheet.name
                onTextEdited: root.sheet.editName(nameField.text)
                onAccepted: root.sheet.commitName()
                onActiveFocusChanged: if (!activeFocus) root.sheet.commitName()
            }
        }
        SettingsRow {
            visible: root.sheet.address.length > 0
            title: qsTr("Address")
            sub: qsTr("The world's link; its scenes sit under it.")
            Text {
                text: root.sheet.address
                textFormat: Text.PlainText
                font.family: Theme.monospaceFamily
                font.pixelSize: 13
                color: TKPalette.textSecondary
                elide: Text.ElideMiddle
                width: Math.min(implicitWidth, 260)
            }
        }
    }
    SettingsHeading { text: qsTr("Description") }
    SettingsHint {
        text: qsTr("The agent reads this before every job in this world. Say what you do, which sources to trust, and how you like things written.")
    }
    SettingsTextArea {
        id: description
        objectName: "worldDescription"
        placeholderText: qsTr("What this world is for: your company, your work, the sources you trust.")
        text: root.sheet.description
        onEdited: root.sheet.editDescription(description.text)
        onEditingChanged: if (!description.editing) root.sheet.commitDescription()
    }
    SettingsHeading { text: qsTr("Notifications") }
    SettingsRows {
        SettingsToggleRow {
            objectName: "worldNotifyToggle"
            title: qsTr("Job completion alerts")
            sub: qsTr("A push notification when a job here finishes.")
            checked: root.sheet.notifyOnComplete
            onToggled: on => root.sheet.setNotify(on)
        }
    }
    SettingsHeading {
        visible: root.sheet.isOwner
        text: qsTr("This world")
    }
    SettingsRows {
        visible: root.sheet.isOwner
        SettingsRow {
            title: qsTr("Delete world")
            sub: root.sheet.deleteCaption
            SettingsButton {
                objectName: "deleteWorldButton"
                kind: "danger"
                text: qsTr("Delete")
                enabled: !root.sheet.isOnlyWorld
                opacity: enabled ? 1 : 0.4
                onClicked: root.deleteAsked()
            }
        }
    }

    WorldAdvancedBlock {
        width: parent.width
        sheet: root.sheet
        open: root.showingAdvanced
        onToggled: root.advancedToggled()
    }

    // The legal links.
    Row {
        topPadding: 30
        spacing: 16
        Repeater {
            model: [{ title: qsTr("Privacy Policy"), url: root.sheet.privacyURL }, null,
                    { title: qsTr("Terms of Service"), url: root.sheet.termsURL }]
            Text {
                required property var modelData
                text: modelData ? modelData.title : "·"
                font.pixelSize: 13
                color: TKPalette.textTertiary
                font.underline: modelData !== null && linkHover.hovered
                Accessible.role: modelData ? Accessible.Link : Accessible.StaticText
                HoverHandler {
                    id: linkHover
                    enabled: modelData !== null
                    cursorShape: Qt.PointingHandCursor
                }
                TapHandler {
                    enabled: modelData !== null
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: root.sheet.openPage(modelData.url)
                }
            }
        }
    }
}
