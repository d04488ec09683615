import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Jobs

// Fills in what an agent asked for: one section per form, its fields (secrets without echo), who may
// use the saved credential, and Save (or Connect for account forms). Cancel always closes; a save
// that is running goes on and still refreshes the page when it succeeds.
KitSheet {
    id: root
    radius: 16
    fill: TKPalette.surface
    edge: TKPalette.border
    property CredentialRequestModel request: null
    signal dismissed()
    closePolicy: root.request && root.request.isSaving ? Popup.NoAutoClose : Popup.CloseOnEscape
    anchors.centerIn: parent
    width: Math.max(420, Math.min(480, parent.width - 48))
    height: Math.max(360, Math.min(480, parent.height - 48))
    padding: 0
    onRequestChanged: {
        if (root.request) {
            root.request.load();
            root.open();
        } else {
            root.close();
        }
    }
    onClosed: root.dismissed()

    readonly property color secondaryText: Theme.dark ? "#97948C" : "#5F5F62"

    contentItem: ColumnLayout {
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 14
            KitButton {
                text: qsTr("Cancel")
                small: true
                onClicked: root.close()
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: root.request ? root.request.title : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: TKPalette.textPrimary
            }
            KitButton {
                visible: root.request !== null && root.request.phase === "form"
                text: root.request ? root.request.saveLabel : ""
                prominent: true
                small: true
                enabled: root.request !== null && root.request.canSave
                onClicked: root.request.save()
            }
            Item {
                visible: !(root.request !== null && root.request.phase === "form")
                implicitWidth: 60
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: TKPalette.border }

        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: {
                if (!root.request || root.request.phase === "loading")
                    return loading;
                if (root.request.phase === "form")
                    return form;
                return message;
            }
        }
    }

    Component {
        id: loading
        Item { KitBusyIndicator { anchors.centerIn: parent; running: true } }
    }

    Component {
        id: message
        Item {
            readonly property string phase: root.request ? root.request.phase : ""
            Column {
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 16
                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 32
                    color: Theme.dark ? "#6C6961" : "#8E8E90"
                    name: phase === "filled" ? "checkmark.circle" : phase === "expired" ? "clock" : "exclamationmark.triangle"
                }
                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    color: root.secondaryText
                    text: phase === "filled" ? qsTr("This request was already filled.")
                        : phase === "expired" ? qsTr("This request has expired. Ask again in the chat.")
                        : (root.request ? root.request.message : "")
                }
            }
        }
    }

    Component {
        id: form
        ScrollView {
            id: scroller
            clip: true
            contentWidth: availableWidth
            Column {
                width: scroller.availableWidth
                padding: 18
                spacing: 14
                Column {
                    width: parent.width - 36
                    spacing: 6
                    visible: root.request.why.length > 0 || root.request.sceneName.length > 0
                    Label {
                        width: parent.width
                        visible: root.request.why.length > 0
                        text: root.request.why
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 16
                        color: Theme.dark ? "#ECE8DF" : "#1B1B1D"
                    }
                    Row {
                        visible: root.request.sceneName.length > 0
                        spacing: 6
                        SymbolIcon { name: "lock"; size: 13; color: root.secondaryText }
                        Label {
                            text: qsTr("Saved to %1").arg(root.request.sceneName)
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: root.secondaryText
                        }
                    }
                }
                Repeater {
                    model: root.request.forms
                    delegate: Column {
                        id: section
                        required property var modelData
                        required property int index
                        width: parent.width - 36
                        spacing: 8
                        Label {
                            visible: section.modelData.header.length > 0
                            text: section.modelData.header
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: root.secondaryText
                        }
                        Repeater {
                            model: section.modelData.fields
                            delegate: Column {
                                id: fieldRow
                                required property var modelData
                                width: section.width
                                spacing: 2
                                // Every field is named above it: the prompt inside goes once a value is in.
                                Label {
                                    objectName: "credentialLabel." + fieldRow.modelData.key
                                    text: fieldRow.modelData.label
                                    textFormat: Text.PlainText
                                    font.pixelSize: 13
                                    color: root.secondaryText
                                }
                                TextField {
                                    width: parent.width
                                    objectName: "credential." + fieldRow.modelData.key
                                    Accessible.name: fieldRow.modelData.label
                                    placeholderText: fieldRow.modelData.placeholder
                                    echoMode: fieldRow.modelData.hidden ? TextInput.Password : TextInput.Normal
                                    text: root.request.value(section.index, fieldRow.modelData.key)
                                    onTextEdited: root.request.setValue(section.index, fieldRow.modelData.key, text)
                                    onAccepted: root.request.submitIfComplete()
                                }
                            }
                        }
                        RowLayout {
                            visible: section.modelData.hasAudience
                            width: parent.width
                            Label {
                                text: qsTr("Usable by")
                                font.pixelSize: 13
                                color: TKPalette.textPrimary
                            }
                            Item { Layout.fillWidth: true }
                            ComboBox {
                                id: audience
                                textRole: "label"
                                valueRole: "value"
                                model: [{ label: qsTr("Only me"), value: "mine" }, { label: qsTr("Everyone here"), value: "shared" }]
                                Component.onCompleted: currentIndex = indexOfValue(root.request.audience(section.index))
                                onActivated: root.request.setAudience(section.index, currentValue)
                            }
                        }
                        Label {
                            width: parent.width
                            visible: section.modelData.why.length > 0
                            text: section.modelData.why
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 12
                            color: root.secondaryText
                        }
                    }
                }
                Row {
                    visible: root.request.error.length > 0
                    spacing: 6
                    width: parent.width - 36
                    SymbolIcon { name: "exclamationmark.triangle"; size: 13; color: "#F85149" }
                    Label {
                        width: parent.width - 24
                        text: root.request.error
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 13
                        color: "#F85149"
                    }
                }
            }
        }
    }
}
