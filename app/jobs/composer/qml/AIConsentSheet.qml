import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Jobs

// Asks once before the user's words go to outside AI services. Closing it either way lets the
// composer run or drop the send it parked.
Dialog {
    id: root
    required property JobComposerModel composer
    objectName: "composer.consentSheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: Math.min(520, parent ? parent.width - 32 : 520)
    visible: root.composer.askingAIConsent
    closePolicy: Popup.CloseOnEscape
    title: qsTr("Send to AI services?")
    onClosed: root.composer.finishConsent()

    contentItem: ColumnLayout {
        spacing: 16
        Label {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            color: TKPalette.textSecondary
            text: qsTr("Your message, its attachments and the cells it points at are sent to outside AI services, which answer it. Dictation sends your recorded voice for transcription.")
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                objectName: "composer.consentDecline"
                text: qsTr("Not now")
                onClicked: root.close()
            }
            Button {
                objectName: "composer.consentAgree"
                text: qsTr("Agree and continue")
                highlighted: true
                onClicked: {
                    root.composer.agreeToAI()
                    root.close()
                }
            }
        }
    }
}
