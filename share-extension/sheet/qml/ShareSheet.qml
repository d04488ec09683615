import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Share

// The share sheet: the world and scene to share into, the job to follow up or a new one, the agent,
// the message and the shared items. Send hands the choice to the host.
Rectangle {
    id: root
    required property ShareSheetModel sheet
    implicitWidth: 400
    implicitHeight: 500
    color: TKPalette.background

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ShareHeader {
            Layout.fillWidth: true
            sheet: root.sheet
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: TKPalette.border }

        SceneGrid {
            Layout.fillWidth: true
            Layout.fillHeight: true
            sheet: root.sheet
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: TKPalette.border }
        ShareComposer {
            Layout.fillWidth: true
            sheet: root.sheet
        }
    }

    AgentPicker {
        sheet: root.sheet
        width: root.width
        height: root.height
    }

    // Sending without a sign-in.
    Dialog {
        id: alert
        anchors.centerIn: parent
        width: Math.min(300, root.width - 40)
        modal: true
        visible: root.sheet.alertText.length > 0
        closePolicy: Popup.CloseOnEscape
        leftPadding: 16
        rightPadding: 16
        title: qsTr("Error")
        onClosed: root.sheet.dismissAlert()
        background: Rectangle {
            radius: 12
            color: TKPalette.surface
            border.width: 1
            border.color: TKPalette.border
        }
        header: Text {
            topPadding: 16
            leftPadding: 16
            rightPadding: 16
            text: alert.title
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        contentItem: Text {
            text: root.sheet.alertText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: TKPalette.textSecondary
        }
        footer: Item {
            implicitHeight: okButton.implicitHeight + 24
            KitButton {
                id: okButton
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("OK")
                prominent: true
                tint: root.sheet.accent
                onClicked: alert.close()
            }
        }
    }

    // A failure after the sheet had closed, shown when no notification could be.
    ShareFailure {
        anchors.fill: parent
        visible: root.sheet.failureText.length > 0
        sheet: root.sheet
    }
}
