import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Providers

// Connects a provider account by its API key, or sets up the local provider's data sources. The
// presenter sets `provider` and `orgId`, then `shown`; it hears `succeeded` after the save and
// `dismissed` whenever the sheet closes.
ProviderSheetFrame {
    id: sheet
    property var provider: null
    property string orgId
    property bool shown: false
    readonly property alias model: connection
    signal succeeded()
    signal dismissed()

    title: connection.providerName
    onShownChanged: sheet.shown ? sheet.present() : sheet.close()
    Component.onCompleted: if (sheet.shown) sheet.present()
    function present() {
        connection.openFor(sheet.provider, sheet.orgId);
        sheet.open();
        if (!connection.isLocal)
            keyField.forceActiveFocus();
    }
    onCancelled: connection.cancel()
    onClosed: {
        connection.cancel();
        sheet.dismissed();
    }
    trailing: Item {
        implicitWidth: Math.max(saveButton.implicitWidth, 56)
        implicitHeight: 36
        KitButton {
            id: saveButton
            objectName: "connectionSaveButton"
            anchors.centerIn: parent
            visible: !connection.isSaving
            text: qsTr("Save")
            textColor: TKPalette.accent
            font.weight: Font.DemiBold
            enabled: connection.canSave
            onClicked: connection.save()
        }
        KitBusyIndicator {
            anchors.centerIn: parent
            visible: connection.isSaving
            running: visible
            scale: 0.8
        }
    }

    AddConnectionModel {
        id: connection
        onFinished: succeeded => {
            if (succeeded)
                sheet.succeeded();
            sheet.close();
        }
    }

    FolderDialog {
        id: folderDialog
        objectName: "localFolderDialog"
        title: qsTr("Choose a Folder")
        onAccepted: connection.setFolderUrl(folderDialog.selectedFolder)
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        clip: true
        ColumnLayout {
            id: column
            x: 24
            y: 16
            width: parent.width - 48
            spacing: 20
            ProviderBadge {
                Layout.alignment: Qt.AlignHCenter
                diameter: 64
                iconSize: 28
                providerColor: connection.providerColor
                providerIcon: connection.providerIcon
                providerLogoUrl: connection.providerLogoUrl
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: connection.isLocal ? qsTr("Choose what Tarvik may use on this computer")
                                         : qsTr("Connect %1").arg(connection.providerName)
                font.pixelSize: 22
                font.weight: Font.Bold
                color: TKPalette.textPrimary
            }
            Text {
                visible: connection.instructionText.length > 0
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: connection.instructionText
                font.pixelSize: 14
                color: TKPalette.textSecondary
            }

            // credentials
            ColumnLayout {
                visible: !connection.isLocal
                Layout.fillWidth: true
                spacing: 8
                Text {
                    text: qsTr("API Key")
                    font.pixelSize: 13
                    color: TKPalette.textSecondary
                }
                TKTextField {
                    id: keyField
                    objectName: "apiKeyField"
                    Layout.fillWidth: true
                    echoMode: TextInput.Password
                    placeholderText: qsTr("Paste your API key")
                    text: connection.apiKey
                    onTextEdited: connection.apiKey = text
                    Accessible.name: qsTr("API Key")
                }
                Text {
                    text: qsTr("Name (optional)")
                    font.pixelSize: 13
                    color: TKPalette.textSecondary
                }
                TKTextField {
                    objectName: "connectionNameField"
                    Layout.fillWidth: true
                    placeholderText: connection.providerName
                    text: connection.name
                    onTextEdited: connection.name = text
                    Accessible.name: qsTr("Name")
                }
            }

            // the local provider's sources
            ColumnLayout {
                visible: connection.isLocal
                Layout.fillWidth: true
                spacing: 4
                Repeater {
                    model: [
                        { key: "reminders", label: qsTr("Reminders"), symbol: "checklist" },
                        { key: "calendar", label: qsTr("Calendar"), symbol: "calendar" },
                        { key: "contacts", label: qsTr("Contacts"), symbol: "person.crop.circle" },
                        { key: "health", label: qsTr("Health"), symbol: "heart.fill" }
                    ]
                    delegate: RowLayout {
                        id: source
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 12
                        SymbolIcon {
                            name: source.modelData.symbol
                            size: 18
                            color: TKPalette.textSecondary
                        }
                        Text {
                            Layout.fillWidth: true
                            text: source.modelData.label
                            font.pixelSize: 15
                            color: TKPalette.textPrimary
                        }
                        ToggleSwitch {
                            objectName: "source-" + source.modelData.key
                            checked: connection[source.modelData.key]
                            onToggled: connection[source.modelData.key] = checked
                            Accessible.name: source.modelData.label
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    SymbolIcon {
                        name: "folder"
                        size: 18
                        color: TKPalette.textSecondary
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            text: qsTr("Files")
                            font.pixelSize: 15
                            color: TKPalette.textPrimary
                        }
                        Text {
                            Layout.fillWidth: true
                            elide: Text.ElideMiddle
                            text: connection.folder.length > 0 ? connection.folder : qsTr("No folder chosen")
                            font.pixelSize: 12
                            color: TKPalette.textSecondary
                        }
                    }
                    KitButton {
                        objectName: "chooseFolderButton"
                        text: connection.folder.length > 0 ? qsTr("Remove") : qsTr("Choose...")
                        textColor: TKPalette.accent
                        onClicked: connection.folder.length > 0 ? connection.setFolder("") : folderDialog.open()
                    }
                }
            }

            AccountAudiencePicker {
                visible: connection.showsAudience
                Layout.fillWidth: true
                audience: connection.audience
                onPicked: value => connection.selectAudience(value)
            }
            Text {
                objectName: "connectionError"
                visible: connection.error.length > 0
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: connection.error
                font.pixelSize: 13
                color: TKPalette.error
            }
        }
    }
}
