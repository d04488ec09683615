import QtQuick
import Tarvik.Kit
import Tarvik.Settings

// The save bar: clear, "Not saved yet", Save, and the note after a save or a clear.
Column {
    id: root
    required property DesignPageModel page
    width: parent ? parent.width : implicitWidth
    spacing: 10
    topPadding: 18
    enabled: !root.page.saving

    Rectangle { width: root.width; height: 1; color: TKPalette.border }
    Item {
        width: root.width
        height: saveButton.implicitHeight
        LinkButton {
            objectName: "clearDesign"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: root.page.clearLabel
            size: 14
            onClicked: root.page.clear()
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Text {
                objectName: "notSavedYet"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.page.dirty
                text: qsTr("Not saved yet")
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: TKPalette.textTertiary
            }
            DesignPrimaryButton {
                id: saveButton
                objectName: "saveDesign"
                text: root.page.saving ? qsTr("Saving…") : qsTr("Save")
                enabled: root.page.dirty && !root.page.saving
                onClicked: root.page.save()
            }
        }
    }
    Text {
        objectName: "savedNote"
        visible: root.page.savedNote.length > 0
        text: root.page.savedNote
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: TKPalette.textTertiary
    }
}
