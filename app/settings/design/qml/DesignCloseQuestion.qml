import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// What a settings sheet that holds the design page asks when it is closed with the design unsaved:
// Cancel keeps the sheet, Don't Save closes it, Save closes it once the design saved clean. The
// sheet keeps itself open while `dirty` and calls `ask()` where it would close.
SettingsDialog {
    id: question
    objectName: "saveDesignQuestion"
    // The sheet it closes, and the design page's model (null while the sheet holds none).
    required property Popup sheet
    required property var design
    readonly property bool dirty: question.design !== null && question.design !== undefined && question.design.dirty
    property bool closeAfterSave: false

    function ask() { question.open() }
    // Closes the sheet, or asks first while the design is unsaved.
    function closeSheet() { question.dirty ? question.ask() : question.sheet.close() }

    title: qsTr("Save the design?")
    message: qsTr("The design has changes that are not saved yet.")

    Connections {
        target: question.design ? question.design : null
        function onSaveEnded() {
            if (question.closeAfterSave && !question.dirty)
                question.sheet.close()
            question.closeAfterSave = false
        }
    }
    SettingsButton {
        objectName: "designQuestionCancel"
        text: qsTr("Cancel")
        onClicked: question.close()
    }
    SettingsButton {
        objectName: "designQuestionDiscard"
        text: qsTr("Don't Save")
        onClicked: { question.close(); question.sheet.close() }
    }
    SettingsButton {
        objectName: "designQuestionSave"
        kind: "primary"
        text: qsTr("Save")
        onClicked: { question.close(); question.closeAfterSave = true; question.design.save() }
    }
}
