import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Settings

// The sharing page: the scene's share link, a fresh link, turning every link off, and the MCP
// address; the publish dialog asks before the Public section changes.
Column {
    id: root
    required property SceneSharingModel sharing
    spacing: 0
    Component.onCompleted: root.sharing.appear()
    Component.onDestruction: root.sharing.disappear()

    SettingsHeading { text: qsTr("Share link") }
    SettingsHint { text: qsTr("Anyone with the link sees what this scene's Public section holds.") }
    SettingsRows {
        SettingsRow {
            visible: root.sharing.hasLink
            title: root.sharing.linkAddress
            mono: true
            SettingsButton {
                objectName: "copyShareLink"
                text: root.sharing.copied ? qsTr("Copied") : qsTr("Copy")
                onClicked: root.sharing.copyLink()
            }
        }
        SettingsRow {
            visible: root.sharing.hasLink
            title: qsTr("New link")
            sub: qsTr("The same content at a fresh address; the old one stops working.")
            SettingsQuietButton {
                objectName: "makeNewShareLink"
                text: qsTr("Make new")
                onClicked: root.sharing.makeNewLink()
            }
        }
        SettingsRow {
            visible: !root.sharing.hasLink && root.sharing.isLoading
            title: qsTr("Loading the link…")
        }
        SettingsRow {
            title: qsTr("Turn off every link")
            sub: root.sharing.turnOffSub
            SettingsButton {
                objectName: "turnOffAllLinks"
                kind: "danger"
                text: root.sharing.disabling ? qsTr("Turning off…") : qsTr("Turn off all")
                enabled: !root.sharing.disabling
                onClicked: root.sharing.turnOffAll()
            }
        }
    }
    SettingsError { text: root.sharing.error }
    Column {
        width: parent.width
        visible: root.sharing.mcpAddress.length > 0
        SettingsHeading { text: qsTr("MCP") }
        SettingsHint { text: qsTr("Point an MCP client here to use this scene's tools.") }
        SettingsRows {
            SettingsRow {
                title: root.sharing.mcpAddress
                mono: true
                SettingsButton {
                    objectName: "copyMCP"
                    text: root.sharing.mcpCopied ? qsTr("Copied") : qsTr("Copy")
                    onClicked: root.sharing.copyMCP()
                }
            }
        }
    }

    Connections {
        target: root.sharing
        function onChanged() {
            if (root.sharing.prompting && !publish.visible)
                publish.open();
            else if (!root.sharing.prompting && publish.visible)
                publish.close();
        }
    }
    SettingsDialog {
        id: publish
        objectName: "publishDialog"
        title: qsTr("Publish to link")
        message: root.sharing.publishMessage
        stacked: true
        onClosed: root.sharing.cancelPrompt()
        SettingsButton {
            objectName: "publishAndCopy"
            kind: "primary"
            text: root.sharing.publishButton
            onClicked: root.sharing.publishAndCopy()
        }
        SettingsButton {
            text: qsTr("Just copy link")
            onClicked: root.sharing.justCopy()
        }
        SettingsButton {
            text: qsTr("Cancel")
            onClicked: root.sharing.cancelPrompt()
        }
    }
}
