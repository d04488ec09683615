import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Cells

// A widget cell's code (a WidgetCodeModel): read it, copy it, edit it; "Done" and closing save it.
Item {
    id: root
    required property WidgetCodeModel model
    signal done()
    implicitWidth: 880
    implicitHeight: 720
    Component.onCompleted: root.model.appear()
    // However the sheet goes, what was typed is saved.
    Component.onDestruction: root.model.close()

    Connections {
        target: root.model
        function onEditorFocusRequested(focus) {
            if (focus)
                editor.forceActiveFocus()
            else
                editor.focus = false
        }
    }

    Rectangle {
        anchors.fill: parent
        color: TKPalette.background
    }
    SheetHeader {
        id: header
        width: parent.width
        title: root.model.title
        leadingText: root.model.isEditing ? "" : qsTr("Done")
        onLeadingClicked: root.done()
        trailing: RowLayout {
            spacing: 4
            KitButton {
                visible: !root.model.isEditing
                objectName: "codeCopy"
                text: root.model.didCopy ? qsTr("Copied") : qsTr("Copy")
                symbol: root.model.didCopy ? "checkmark" : "doc.on.doc"
                onClicked: root.model.copyCode()
            }
            KitButton {
                visible: !root.model.isEditing
                objectName: "codeEdit"
                text: qsTr("Edit")
                symbol: "pencil"
                onClicked: root.model.startEditing()
            }
            KitButton {
                visible: root.model.isEditing
                objectName: "codeDone"
                text: qsTr("Done")
                textColor: TKPalette.accent
                onClicked: root.model.finishEditing()
            }
        }
    }

    // Reading: the code as selectable text; a tap anywhere starts editing.
    ScrollView {
        id: reading
        objectName: "codeReading"
        visible: !root.model.isEditing
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentWidth: Math.max(readText.implicitWidth + 32, reading.width)
        contentHeight: readText.implicitHeight + 32
        clip: true
        TapHandler {
            onTapped: root.model.startEditing()
        }
        TextEdit {
            id: readText
            objectName: "codeText"
            x: 16
            y: 16
            readOnly: true
            selectByMouse: root.model.code.length > 0
            textFormat: TextEdit.PlainText
            text: root.model.code.length > 0 ? root.model.code : qsTr("Tap to start writing")
            font.family: Theme.monospaceFamily
            font.pixelSize: 12
            color: root.model.code.length > 0 ? TKPalette.textPrimary : TKPalette.textTertiary
            selectionColor: Theme.withAlpha(TKPalette.accent, 0.35)
            selectedTextColor: TKPalette.textPrimary
        }
    }

    // Editing: the tool row above a plain-text editor.
    ColumnLayout {
        visible: root.model.isEditing
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Layout.topMargin: 4
            spacing: 2
            CellGlyphButton {
                objectName: "codeSelectAll"
                symbol: "selection.pin.in.out"
                text: qsTr("Select All")
                onClicked: {
                    editor.forceActiveFocus()
                    editor.selectAll()
                }
            }
            CellGlyphButton {
                objectName: "codeCopyIcon"
                symbol: root.model.didCopy ? "checkmark" : "doc.on.doc"
                text: root.model.didCopy ? qsTr("Copied") : qsTr("Copy")
                onClicked: root.model.copyCode()
            }
            Item { Layout.fillWidth: true }
            CellGlyphButton {
                objectName: "codeDropFocus"
                symbol: "keyboard.chevron.compact.down"
                text: qsTr("Stop typing")
                onClicked: editor.focus = false
            }
        }
        ScrollView {
            id: editing
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            TextArea {
                id: editor
                objectName: "codeEditor"
                leftPadding: 12
                rightPadding: 12
                topPadding: 8
                text: root.model.code
                onTextChanged: if (text !== root.model.code) root.model.code = text
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.NoWrap
                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                font.family: Theme.monospaceFamily
                font.pixelSize: 12
                color: TKPalette.textPrimary
                selectionColor: Theme.withAlpha(TKPalette.accent, 0.35)
                selectedTextColor: TKPalette.textPrimary
                background: null
            }
        }
    }

    KitDialog {
        id: failure
        closesOnClickBeside: true
        objectName: "codeSaveFailed"
        parent: root
        anchors.centerIn: parent
        width: Math.max(260, Math.min(360, root.width - 32))
        visible: root.Window.window !== null && root.model.showsError
        title: qsTr("Save Failed")
        onClosed: root.model.dismissError()
        contentItem: Label {
            text: root.model.errorMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: TKPalette.textSecondary
        }
        footer: DialogButtonBox {
            Button {
                objectName: "codeSaveFailedOK"
                text: qsTr("OK")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: failure.close()
            }
        }
    }
}
