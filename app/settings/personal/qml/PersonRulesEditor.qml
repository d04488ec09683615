import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Settings

// The writing-rules editor: the text area with its counter and 4000-character limit, ideas added
// with one click, two notes, and Save. Going back saves an edited draft.
Item {
    id: root
    required property PersonRulesModel rules
    signal back()
    objectName: "rules.editor"

    Component.onCompleted: root.rules.beginEditing()
    // Leaving saves an edited draft (once: the second call finds nothing edited).
    StackView.onRemoved: root.rules.endEditing()
    Component.onDestruction: root.rules.endEditing()

    readonly property color accentBlue: "#315FC5"

    Rectangle { anchors.fill: parent; color: TKPalette.background }

    SheetHeader {
        id: header
        width: parent.width
        title: qsTr("Your rules")
        leadingText: qsTr("Back")
        onLeadingClicked: root.back()
        trailing: KitButton {
            objectName: "rules.save"
            text: root.rules.isSaving ? qsTr("Saving…") : qsTr("Save")
            textColor: TKPalette.accent
            enabled: root.rules.hasChanges && !root.rules.isSaving
            onClicked: root.rules.save()
        }
    }

    ScrollView {
        id: scroll
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: availableWidth
        clip: true
        ColumnLayout {
            x: 16
            width: scroll.availableWidth - 32
            spacing: 24
            Item { Layout.preferredHeight: 0 }
            Label {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: qsTr("Write it once. Tarvik follows these in everything it writes for you.")
                font.pixelSize: 16
                color: TKPalette.textSecondary
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.max(220, area.implicitHeight + 24)
                    radius: 12
                    color: TKPalette.surface
                    border.width: 1
                    border.color: area.activeFocus ? Theme.withAlpha(root.accentBlue, 0.6) : TKPalette.border
                    TextArea {
                        id: area
                        objectName: "rules.text"
                        anchors.fill: parent
                        anchors.margins: 12
                        padding: 0
                        text: root.rules.draft
                        wrapMode: TextEdit.Wrap
                        font.pixelSize: 16
                        color: TKPalette.textPrimary
                        background: Item {}
                        Accessible.name: qsTr("Your rules")
                        onTextChanged: if (area.text !== root.rules.draft) root.rules.draft = area.text
                        Connections {
                            target: root.rules
                            function onDraftChanged() {
                                if (area.text !== root.rules.draft) {
                                    const at = Math.min(area.cursorPosition, root.rules.draft.length);
                                    area.text = root.rules.draft;
                                    area.cursorPosition = at;
                                }
                            }
                        }
                    }
                    Text {
                        x: 12 + 5
                        y: 12 + 8
                        visible: area.text.length === 0
                        text: "No em dashes.\nShort sentences, plain words.\nSign mails with M."
                        font.pixelSize: 16
                        color: TKPalette.textTertiary
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        objectName: "rules.error"
                        visible: root.rules.saveError.length > 0
                        Layout.fillWidth: true
                        text: root.rules.saveError
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 13
                        color: TKPalette.error
                    }
                    Item { Layout.fillWidth: root.rules.saveError.length === 0 }
                    Label {
                        objectName: "rules.counter"
                        text: root.rules.count + " / 4000"
                        font.pixelSize: 13
                        color: root.rules.atLimit ? TKPalette.error : TKPalette.textTertiary
                    }
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                visible: root.rules.availableIdeas.length > 0
                spacing: 8
                Label { text: qsTr("Ideas"); font.pixelSize: 13; color: TKPalette.textTertiary }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: root.rules.availableIdeas
                        delegate: AbstractButton {
                            id: chip
                            required property string modelData
                            objectName: "rules.idea." + chip.modelData
                            leftPadding: 10
                            rightPadding: 10
                            topPadding: 6
                            bottomPadding: 6
                            implicitWidth: chipRow.implicitWidth + leftPadding + rightPadding
                            implicitHeight: chipRow.implicitHeight + topPadding + bottomPadding
                            Accessible.name: chip.modelData
                            onClicked: root.rules.addIdea(chip.modelData)
                            background: Rectangle {
                                radius: height / 2
                                color: TKPalette.surface
                                border.width: chip.visualFocus ? 2 : 1
                                border.color: chip.visualFocus ? TKPalette.accentBlueAdaptive : TKPalette.border
                            }
                            contentItem: Row {
                                id: chipRow
                                spacing: 4
                                SymbolIcon { name: "plus"; size: 12; color: TKPalette.textPrimary; anchors.verticalCenter: parent.verticalCenter }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: chip.modelData
                                    font.pixelSize: 13
                                    color: TKPalette.textPrimary
                                }
                            }
                        }
                    }
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 12
                Repeater {
                    model: [
                        { symbol: "person.2", text: qsTr("In a shared job, whoever asks gets their own rules.") },
                        { symbol: "eye", text: qsTr("Not private: they travel with your messages, so people in a shared job can read them.") }
                    ]
                    // The symbol beside the note's first line, the text wrapping beside it. Placed by
                    // hand: in a row layout, a wrapped text measured while the page slid in kept that
                    // height, and the symbol centred on it fell below both notes.
                    delegate: Item {
                        id: note
                        required property var modelData
                        objectName: "rules.note." + note.modelData.symbol
                        Layout.fillWidth: true
                        implicitHeight: noteText.implicitHeight
                        FontMetrics { id: noteMetrics; font: noteText.font }
                        SymbolIcon {
                            objectName: "rules.noteSymbol"
                            width: 20
                            height: noteMetrics.height
                            name: note.modelData.symbol
                            size: 13
                            color: TKPalette.textTertiary
                        }
                        Label {
                            id: noteText
                            x: 24
                            width: note.width - 24
                            text: note.modelData.text
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            font.pixelSize: 13
                            color: TKPalette.textTertiary
                        }
                    }
                }
            }
            Item { Layout.preferredHeight: 16 }
        }
    }
}
