import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Providers

// One field of the item form: the control of the field's kind under its title, and its description.
// A typed field (text, secret, address, number, code) shows its title above the input whether it is
// filled or not, with the field's prompt inside; a picker or switch carries the title on its row and
// a file field shows none. Every control writes its text through the form's model.
ColumnLayout {
    id: entry
    property var fieldData: ({})
    property var formModel: null
    property string orgId
    readonly property string kind: entry.fieldData.kind || "text"
    readonly property bool typed: ["text", "secret", "url", "number", "code"].indexOf(entry.kind) >= 0
    objectName: "field-" + (entry.fieldData.id || "")
    spacing: 4

    Text {
        objectName: "fieldTitle-" + (entry.fieldData.id || "")
        visible: entry.fieldData.labelLine === true || entry.typed
        Layout.fillWidth: true
        elide: Text.ElideRight
        text: entry.fieldData.label || ""
        font.pixelSize: 13
        color: TKPalette.textSecondary
    }
    Loader {
        id: control
        Layout.fillWidth: true
        sourceComponent: {
            switch (entry.kind) {
            case "text": case "secret": case "url": case "number": return lineInput;
            case "code": return codeInput;
            case "select": return selectInput;
            case "boolean": return switchInput;
            case "asset": return assetInput;
            case "file": return fileInput;
            default: return null;
            }
        }
    }
    Text {
        visible: (entry.fieldData.description || "").length > 0
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        text: entry.fieldData.description || ""
        font.pixelSize: 12
        color: TKPalette.textSecondary
    }

    Component {
        id: lineInput
        TKTextField {
            objectName: "input-" + entry.fieldData.id
            placeholderText: entry.fieldData.prompt
            echoMode: entry.kind === "secret" ? TextInput.Password : TextInput.Normal
            inputMethodHints: entry.kind === "url" ? Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText : Qt.ImhNoPredictiveText
            text: entry.fieldData.value
            onTextEdited: entry.formModel.setText(entry.fieldData.id, text)
            Accessible.name: entry.fieldData.label
        }
    }
    Component {
        id: codeInput
        // A plain flickable, not a scroll view (which keeps every wheel turn): it scrolls its own
        // text only once the text is taller than the field, and until then the wheel goes on to the
        // form around it.
        Flickable {
            id: codeScroll
            implicitHeight: Math.min(Math.max(area.implicitHeight, area.font.pixelSize * 1.4 * 5 + 24),
                                     area.font.pixelSize * 1.4 * 20 + 24)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height + 1
            ScrollBar.vertical: ScrollBar { policy: codeScroll.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }
            TextArea.flickable: TextArea {
                id: area
                objectName: "input-" + entry.fieldData.id
                placeholderText: entry.fieldData.prompt
                font.family: Theme.monospaceFamily
                font.pixelSize: 13
                color: TKPalette.textPrimary
                placeholderTextColor: TKPalette.textTertiary
                wrapMode: TextEdit.Wrap
                text: entry.fieldData.value
                onTextChanged: if (text !== entry.fieldData.value) entry.formModel.setText(entry.fieldData.id, text)
                Accessible.name: entry.fieldData.label
                background: Rectangle {
                    radius: 12
                    color: TKPalette.surface
                    border.width: area.activeFocus ? 2 : 1
                    border.color: area.activeFocus ? TKPalette.accent : TKPalette.border
                }
            }
        }
    }
    Component {
        id: selectInput
        RowLayout {
            spacing: 12
            Text {
                Layout.fillWidth: true
                text: entry.fieldData.label
                font.pixelSize: 14
                color: TKPalette.textPrimary
                elide: Text.ElideRight
            }
            ComboBox {
                id: combo
                objectName: "input-" + entry.fieldData.id
                readonly property var choices: [{ value: "", label: qsTr("Select...") }].concat(entry.fieldData.options)
                model: combo.choices
                textRole: "label"
                valueRole: "value"
                Layout.preferredWidth: 220
                currentIndex: combo.choices.findIndex(c => c.value === entry.fieldData.value)
                displayText: combo.currentIndex >= 0 ? combo.currentText : ""
                onActivated: index => entry.formModel.setText(entry.fieldData.id, combo.choices[index].value)
                Accessible.name: entry.fieldData.label
            }
        }
    }
    Component {
        id: switchInput
        RowLayout {
            spacing: 12
            Text {
                Layout.fillWidth: true
                text: entry.fieldData.label
                font.pixelSize: 14
                color: TKPalette.textPrimary
                elide: Text.ElideRight
            }
            ToggleSwitch {
                objectName: "input-" + entry.fieldData.id
                checked: entry.fieldData.checked
                onToggled: entry.formModel.setChecked(entry.fieldData.id, checked)
                Accessible.name: entry.fieldData.label
            }
        }
    }
    Component {
        id: assetInput
        AssetPickerField {
            label: entry.fieldData.label
            provider: entry.fieldData.provider
            assetType: entry.fieldData.assetType
            orgId: entry.orgId
            selectedId: entry.fieldData.value.length > 0 ? entry.fieldData.value : null
            onChose: itemId => entry.formModel.setText(entry.fieldData.id, itemId)
            onCleared: entry.formModel.setText(entry.fieldData.id, "")
        }
    }
    Component {
        id: fileInput
        FileFieldView {
            currentUrl: entry.fieldData.value
            uploading: entry.fieldData.uploading
            progress: entry.fieldData.progress
            percent: entry.fieldData.percent
            fileIcon: entry.fieldData.fileIcon
            fileName: entry.fieldData.fileName
            offersMedia: entry.fieldData.offersMedia
            onPickFile: entry.formModel.pickFile(entry.fieldData.id)
            onPickMedia: entry.formModel.pickMedia(entry.fieldData.id)
            onClear: entry.formModel.clearFile(entry.fieldData.id)
            onUrlInput: text => entry.formModel.setFileURL(entry.fieldData.id, text)
        }
    }
}
