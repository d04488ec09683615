import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Jobs

// The editor of a custom agent: its look, name, description, base model and paying account, and
// system prompt; "Delete Agent" while editing one. It ends on the model's `closed`.
Rectangle {
    id: root
    required property AgentEditorModel editor
    property bool showingIconPicker: false
    implicitWidth: 520
    implicitHeight: 560
    color: TKPalette.background
    Component.onCompleted: root.editor.appear()

    component FieldBackground: Rectangle {
        radius: 12
        color: TKPalette.secondaryBackground
        border.width: 1
        border.color: TKPalette.border
    }
    component Labelled: ColumnLayout {
        property alias label: labelText.text
        property alias hint: hintText.text
        default property alias content: contentSlot.data
        Layout.fillWidth: true
        spacing: 8
        Text {
            id: labelText
            font.pixelSize: 13
            color: TKPalette.textSecondary
        }
        ColumnLayout {
            id: contentSlot
            Layout.fillWidth: true
            spacing: 0
        }
        Text {
            id: hintText
            visible: text.length > 0
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            font.pixelSize: 13
            color: TKPalette.textTertiary
        }
    }
    component LoadingLine: RowLayout {
        property alias text: loadingText.text
        Layout.fillWidth: true
        Layout.margins: 24
        spacing: 8
        Item { Layout.fillWidth: true }
        KitBusyIndicator { implicitWidth: 20; implicitHeight: 20; running: visible }
        Text { id: loadingText; font.pixelSize: 13; color: TKPalette.textTertiary }
        Item { Layout.fillWidth: true }
    }
    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: TKPalette.border
    }

    SheetHeader {
        id: header
        width: parent.width
        title: root.editor.title
        leadingText: qsTr("Cancel")
        onLeadingClicked: root.editor.cancel()
        trailing: KitButton {
            objectName: "agentEditor.save"
            text: root.editor.isSaving ? "" : root.editor.confirmText
            font.bold: true
            enabled: !root.editor.isSaving && !root.editor.isDeleting
            textColor: root.editor.canSave ? TKPalette.accent : TKPalette.textTertiary
            onClicked: root.editor.save()
            KitBusyIndicator {
                anchors.centerIn: parent
                visible: root.editor.isSaving
                running: visible
                implicitWidth: 18
                implicitHeight: 18
            }
        }
    }

    Flickable {
        id: scroller
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: form.implicitHeight + 48
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            x: 24
            y: 24
            width: scroller.width - 48
            spacing: 24

            AbstractButton {
                Layout.fillWidth: true
                implicitHeight: 64
                Accessible.name: qsTr("Choose icon")
                Accessible.role: Accessible.Button
                onClicked: root.showingIconPicker = true
                contentItem: Item {
                    Rectangle {
                        id: tile
                        anchors.centerIn: parent
                        width: 64
                        height: 64
                        radius: 32
                        color: Theme.withAlpha(Theme.hexColor(root.editor.tintHex), 0.15)
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: root.editor.iconName
                            size: 28
                            color: Theme.hexColor(root.editor.tintHex)
                        }
                        Rectangle {
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            width: 24
                            height: 24
                            radius: 12
                            color: TKPalette.background
                            SymbolIcon {
                                anchors.centerIn: parent
                                name: "pencil.circle.fill"
                                size: 20
                                color: TKPalette.accent
                            }
                        }
                    }
                }
            }

            Labelled {
                label: qsTr("Name")
                TextField {
                    objectName: "agentEditor.name"
                    Layout.fillWidth: true
                    text: root.editor.name
                    placeholderText: qsTr("e.g. Code Reviewer, Data Analyst")
                    font.pixelSize: 16
                    padding: 16
                    color: TKPalette.textPrimary
                    placeholderTextColor: TKPalette.textTertiary
                    background: FieldBackground {}
                    onTextEdited: root.editor.name = text
                    Accessible.name: qsTr("Name")
                }
            }
            Labelled {
                label: qsTr("Description")
                TextArea {
                    Layout.fillWidth: true
                    Layout.maximumHeight: 4 * 22 + 32
                    text: root.editor.description
                    placeholderText: qsTr("Short description for teammates")
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: 16
                    padding: 16
                    color: TKPalette.textPrimary
                    placeholderTextColor: TKPalette.textTertiary
                    background: FieldBackground {}
                    onTextChanged: if (text !== root.editor.description) root.editor.description = text
                    Accessible.name: qsTr("Description")
                }
            }
            Labelled {
                label: qsTr("Base Model")
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: modelBox.implicitHeight
                    radius: 12
                    color: TKPalette.secondaryBackground
                    border.width: 1
                    border.color: TKPalette.border
                    ColumnLayout {
                        id: modelBox
                        width: parent.width
                        spacing: 0
                        LoadingLine {
                            visible: root.editor.isLoadingModels && root.editor.modelGroups.length === 0
                            text: qsTr("Loading models...")
                        }
                        Repeater {
                            model: root.editor.isLoadingModels && root.editor.modelGroups.length === 0 ? [] : root.editor.modelGroups
                            delegate: ColumnLayout {
                                id: group
                                required property var modelData
                                required property int index
                                Layout.fillWidth: true
                                spacing: 0
                                Divider { visible: group.index > 0 }
                                RowLayout {
                                    Layout.fillWidth: true
                                    Layout.leftMargin: 16
                                    Layout.rightMargin: 16
                                    Layout.topMargin: group.index === 0 ? 12 : 16
                                    Layout.bottomMargin: 4
                                    spacing: 8
                                    SymbolIcon { name: group.modelData.icon; size: 12; color: Theme.hexColor(group.modelData.color) }
                                    Text { text: group.modelData.name; font.pixelSize: 13; color: TKPalette.textSecondary }
                                    Item { Layout.fillWidth: true }
                                }
                                Repeater {
                                    model: group.modelData.models
                                    delegate: AbstractButton {
                                        id: modelRow
                                        required property var modelData
                                        Layout.fillWidth: true
                                        implicitHeight: 38
                                        Accessible.name: modelRow.modelData.label
                                        Accessible.role: Accessible.Button
                                        onClicked: root.editor.selectModel(modelRow.modelData.id)
                                        contentItem: Item {}
                                        background: Rectangle {
                                            color: modelRow.modelData.selected ? Theme.withAlpha(TKPalette.accent, 0.08) : "transparent"
                                        }
                                        RowLayout {
                                            anchors.fill: parent
                                            anchors.leftMargin: 16
                                            anchors.rightMargin: 16
                                            spacing: 12
                                            Text {
                                                Layout.fillWidth: true
                                                text: modelRow.modelData.label
                                                elide: Text.ElideRight
                                                font.pixelSize: 16
                                                color: TKPalette.textPrimary
                                            }
                                            SymbolIcon { visible: modelRow.modelData.vision; name: "eye"; size: 9; color: TKPalette.textTertiary }
                                            Text {
                                                visible: modelRow.modelData.context.length > 0
                                                text: modelRow.modelData.context
                                                font.pixelSize: 10
                                                color: TKPalette.textTertiary
                                            }
                                            SymbolIcon {
                                                visible: modelRow.modelData.selected
                                                name: "checkmark"
                                                size: 14
                                                font.weight: Font.DemiBold
                                                color: TKPalette.accent
                                            }
                                        }
                                    }
                                }
                            }
                        }
                        Divider { visible: !(root.editor.isLoadingModels && root.editor.modelGroups.length === 0) }
                        ColumnLayout {
                            visible: !(root.editor.isLoadingModels && root.editor.modelGroups.length === 0)
                            Layout.fillWidth: true
                            Layout.leftMargin: 16
                            Layout.rightMargin: 16
                            Layout.bottomMargin: 12
                            spacing: 8
                            RowLayout {
                                Layout.topMargin: 16
                                spacing: 8
                                SymbolIcon { name: "text.cursor"; size: 12; color: TKPalette.textTertiary }
                                Text { text: qsTr("Custom Model"); font.pixelSize: 13; color: TKPalette.textSecondary }
                            }
                            TextField {
                                Layout.fillWidth: true
                                text: root.editor.customModelId
                                placeholderText: "e.g. meta-llama/llama-3-70b-instruct"
                                font.pixelSize: 16
                                padding: 12
                                color: TKPalette.textPrimary
                                placeholderTextColor: TKPalette.textTertiary
                                rightPadding: customCheck.visible ? 36 : 12
                                inputMethodHints: Qt.ImhNoPredictiveText
                                onTextEdited: root.editor.customModelId = text
                                Accessible.name: qsTr("Custom Model")
                                background: Rectangle {
                                    radius: 8
                                    color: TKPalette.background
                                    border.width: 1
                                    border.color: root.editor.useCustomModel ? Theme.withAlpha(TKPalette.accent, 0.5) : TKPalette.border
                                }
                                SymbolIcon {
                                    id: customCheck
                                    visible: root.editor.useCustomModel && root.editor.customModelId.length > 0
                                    anchors.right: parent.right
                                    anchors.rightMargin: 12
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "checkmark"
                                    size: 14
                                    color: TKPalette.accent
                                }
                            }
                            Text {
                                Layout.fillWidth: true
                                text: qsTr("Enter any OpenRouter model ID for access to hundreds of models.")
                                wrapMode: Text.WordWrap
                                font.pixelSize: 10
                                color: TKPalette.textTertiary
                            }
                        }
                    }
                }
            }
            Labelled {
                visible: root.editor.showsAccounts
                label: qsTr("Account")
                hint: qsTr("Pick which connection this agent uses. \"Tarvik Managed\" uses the server's centralized billing.")
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: accountBox.implicitHeight
                    radius: 12
                    color: TKPalette.secondaryBackground
                    border.width: 1
                    border.color: TKPalette.border
                    ColumnLayout {
                        id: accountBox
                        width: parent.width
                        spacing: 0
                        LoadingLine {
                            visible: root.editor.isLoadingAccounts && root.editor.accounts.length === 0
                            text: qsTr("Loading accounts...")
                        }
                        Text {
                            visible: !root.editor.isLoadingAccounts && root.editor.accounts.length === 0
                            Layout.fillWidth: true
                            Layout.margins: 16
                            wrapMode: Text.WordWrap
                            text: qsTr("No accounts found. Add one from the Connections screen.")
                            font.pixelSize: 13
                            color: TKPalette.textTertiary
                        }
                        Repeater {
                            model: root.editor.accounts
                            delegate: ColumnLayout {
                                id: account
                                required property var modelData
                                required property int index
                                Layout.fillWidth: true
                                spacing: 0
                                AbstractButton {
                                    Layout.fillWidth: true
                                    implicitHeight: accountRow.implicitHeight + 32
                                    Accessible.name: account.modelData.name
                                    Accessible.role: Accessible.Button
                                    onClicked: root.editor.selectAccount(account.modelData.id, account.modelData.managed)
                                    contentItem: Item {}
                                    background: Item {}
                                    RowLayout {
                                        id: accountRow
                                        anchors.fill: parent
                                        anchors.margins: 16
                                        spacing: 12
                                        SymbolIcon {
                                            Layout.preferredWidth: 20
                                            name: account.modelData.managed ? "building.2.fill" : "key.fill"
                                            size: 14
                                            color: account.modelData.managed ? TKPalette.accent : TKPalette.textSecondary
                                        }
                                        ColumnLayout {
                                            Layout.fillWidth: true
                                            spacing: 2
                                            Text {
                                                Layout.fillWidth: true
                                                text: account.modelData.name
                                                textFormat: Text.PlainText
                                                elide: Text.ElideRight
                                                font.pixelSize: 16
                                                color: TKPalette.textPrimary
                                            }
                                            Text {
                                                Layout.fillWidth: true
                                                visible: account.modelData.managed
                                                text: qsTr("Centralized billing")
                                                font.pixelSize: 13
                                                color: TKPalette.textTertiary
                                            }
                                        }
                                        SymbolIcon {
                                            visible: account.modelData.selected
                                            name: "checkmark"
                                            size: 13
                                            color: TKPalette.accent
                                        }
                                    }
                                }
                                Divider { visible: account.index < root.editor.accounts.length - 1 }
                            }
                        }
                    }
                }
            }
            Labelled {
                label: qsTr("System Prompt")
                hint: qsTr("Defines the agent's personality and behavior. Stacks on top of scene context.")
                TextArea {
                    id: promptArea
                    Layout.fillWidth: true
                    Layout.minimumHeight: 120
                    text: root.editor.systemPrompt
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: 16
                    padding: 12
                    color: TKPalette.textPrimary
                    background: FieldBackground {}
                    onTextChanged: if (text !== root.editor.systemPrompt) root.editor.systemPrompt = text
                    Accessible.name: qsTr("System Prompt")
                    Text {
                        visible: promptArea.text.length === 0
                        x: 16
                        y: 20
                        width: promptArea.width - 32
                        wrapMode: Text.WordWrap
                        text: qsTr("e.g. You are a senior code reviewer. Always check for security issues, performance problems, and suggest tests.")
                        font.pixelSize: 16
                        color: TKPalette.textTertiary
                    }
                }
            }
            Text {
                visible: root.editor.errorMessage.length > 0
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: root.editor.errorMessage
                font.pixelSize: 13
                color: TKPalette.error
            }
            AbstractButton {
                visible: root.editor.showsDelete
                Layout.fillWidth: true
                implicitHeight: 52
                enabled: !root.editor.isDeleting && !root.editor.isSaving
                Accessible.name: qsTr("Delete Agent")
                Accessible.role: Accessible.Button
                onClicked: deleteDialog.open()
                contentItem: Item {}
                background: Rectangle {
                    radius: 12
                    color: Theme.withAlpha(TKPalette.error, 0.1)
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 8
                    SymbolIcon { visible: !root.editor.isDeleting; name: "trash"; size: 16; color: TKPalette.error }
                    KitBusyIndicator { visible: root.editor.isDeleting; running: visible; implicitWidth: 16; implicitHeight: 16 }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Delete Agent")
                        font.pixelSize: 16
                        color: TKPalette.error
                    }
                }
            }
            Item { Layout.preferredHeight: 32 }
        }
    }

    KitDialog {
        id: deleteDialog
        closesOnClickBeside: true
        anchors.centerIn: parent
        title: qsTr("Delete Agent")
        width: Math.min(root.width - 40, 380)
        Label {
            width: deleteDialog.availableWidth
            wrapMode: Text.WordWrap
            text: qsTr("This will remove the agent from your %1. %2 already created with it will continue to work.")
                  .arg(qsTr("World").toLowerCase()).arg(qsTr("Jobs"))
        }
        footer: DialogButtonBox {
            Button {
                text: qsTr("Cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            Button {
                text: qsTr("Delete")
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                onClicked: {
                    deleteDialog.close();
                    root.editor.remove();
                }
            }
        }
    }
    KitDialog {
        id: errorAlert
        closesOnClickBeside: true
        anchors.centerIn: parent
        visible: root.editor.errorMessage.length > 0
        title: qsTr("Couldn't save")
        width: Math.min(root.width - 40, 380)
        standardButtons: Dialog.Ok
        onClosed: root.editor.clearError()
        Label {
            width: errorAlert.availableWidth
            wrapMode: Text.WordWrap
            text: root.editor.errorMessage
        }
    }
    KitSheet {
        closesOnClickBeside: true
        parent: Overlay.overlay
        padding: 0
        visible: root.showingIconPicker
        onClosed: root.showingIconPicker = false
        contentItem: IconPicker {
            width: 520
            height: 560
            selectedIcon: root.editor.iconName
            selectedColor: root.editor.tint
            icons: IconCatalogue.sceneIcons
            onIconPicked: name => { root.editor.setIconName(name); root.showingIconPicker = false; }
            onColorChosen: hex => root.editor.setTint(hex)
            onDismissed: root.showingIconPicker = false
        }
    }
}
