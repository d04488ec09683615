import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Providers

// One configuration field of the editor: a section titled with the field's label, the control of
// its kind and its description. Every change is written into the editor's map at once.
FormSection {
    id: section
    property var row: ({})
    property var editorModel: null
    readonly property string kind: section.row.kind || "text"
    objectName: "configRow-" + (section.row.id || "")
    header: section.row.label || ""
    footer: section.row.description || ""
    // The sign-in, file, header and icon kinds have no control here: their label and description.
    showsCard: control.sourceComponent !== null

    Loader {
        id: control
        Layout.fillWidth: true
        sourceComponent: {
            switch (section.kind) {
            case "text": case "url": return textInput;
            case "code": return codeInput;
            case "number": return numberInput;
            case "boolean": return switchInput;
            case "select": return selectInput;
            case "secret": return secretInput;
            case "asset": return assetInput;
            case "asset_multi": return multiInput;
            case "view_select": return viewInput;
            default: return null;
            }
        }
    }

    Component {
        id: textInput
        TKTextField {
            objectName: "configInput-" + section.row.id
            placeholderText: section.row.prompt
            text: section.row.text
            inputMethodHints: section.kind === "url" ? Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText : Qt.ImhNone
            onTextEdited: section.editorModel.setText(section.row.id, text)
            Accessible.name: section.row.label
        }
    }
    Component {
        id: codeInput
        TextArea {
            objectName: "configInput-" + section.row.id
            placeholderText: section.row.prompt
            font.family: Theme.monospaceFamily
            color: TKPalette.textPrimary
            wrapMode: TextEdit.Wrap
            text: section.row.text
            implicitHeight: Math.min(Math.max(contentHeight + 16, font.pixelSize * 1.4 * 5), font.pixelSize * 1.4 * 20)
            onTextChanged: if (text !== section.row.text) section.editorModel.setText(section.row.id, text)
            Accessible.name: section.row.label
        }
    }
    Component {
        id: numberInput
        RowLayout {
            spacing: 8
            TKTextField {
                objectName: "configInput-" + section.row.id
                Layout.fillWidth: true
                placeholderText: section.row.label
                text: section.row.number
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                onTextEdited: section.editorModel.setNumberText(section.row.id, text)
                Accessible.name: section.row.label
            }
            Text {
                visible: (section.row.rangeHint || "").length > 0
                text: section.row.rangeHint || ""
                font.pixelSize: 12
                color: TKPalette.textSecondary
            }
        }
    }
    Component {
        id: switchInput
        ToggleSwitch {
            objectName: "configInput-" + section.row.id
            text: section.row.label
            checked: section.row.checked
            onToggled: section.editorModel.setChecked(section.row.id, checked)
        }
    }
    Component {
        id: selectInput
        ComboBox {
            id: combo
            objectName: "configInput-" + section.row.id
            model: section.row.options
            textRole: "label"
            currentIndex: section.row.options.findIndex(o => o.value === section.row.choice
                                                        || (o.value === null && section.row.choice === null))
            displayText: currentIndex >= 0 ? currentText : ""
            onActivated: index => section.editorModel.setChoice(section.row.id, section.row.options[index].value)
            Accessible.name: section.row.label
        }
    }
    Component {
        id: secretInput
        RowLayout {
            spacing: 8
            TKTextField {
                objectName: "configInput-" + section.row.id
                Layout.fillWidth: true
                echoMode: TextInput.Password
                placeholderText: section.row.prompt
                text: section.row.text
                onTextEdited: section.editorModel.setSecretDraft(section.row.id, text)
                Accessible.name: section.row.label
            }
            RowLayout {
                visible: section.row.showsSet
                spacing: 4
                SymbolIcon {
                    name: "checkmark.circle.fill"
                    size: 12
                    color: "#3FB950"
                }
                Text {
                    text: qsTr("Set")
                    font.pixelSize: 12
                    color: "#3FB950"
                }
            }
        }
    }
    Component {
        id: assetInput
        AssetPickerField {
            objectName: "configInput-" + section.row.id
            label: section.row.label
            provider: section.row.provider
            assetType: section.row.assetType
            orgId: section.editorModel.orgId
            selectedId: section.row.choice
            onChose: itemId => section.editorModel.setChoice(section.row.id, itemId)
            onCleared: section.editorModel.setChoice(section.row.id, null)
        }
    }
    Component {
        id: multiInput
        AssetMultiPickerField {
            objectName: "configInput-" + section.row.id
            label: section.row.label
            sceneId: section.editorModel.sceneId
            selectedIds: section.row.itemIds
            status: section.row.selectionText
            onChose: ids => section.editorModel.setList(section.row.id, ids)
        }
    }
    Component {
        id: viewInput
        ViewSelectField {
            objectName: "configInput-" + section.row.id
            label: section.row.label
            sceneId: section.editorModel.sceneId
            firstSource: section.row.firstSource
            choice: section.row.choice
            onChose: viewId => section.editorModel.setChoice(section.row.id, viewId)
        }
    }
}
