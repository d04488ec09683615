import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Share

// The agents of the chosen scene, one row each; choosing one closes the picker.
Popup {
    id: root
    required property ShareSheetModel sheet
    modal: true
    padding: 0
    visible: root.sheet.showingAgentPicker
    onClosed: root.sheet.showingAgentPicker = false
    closePolicy: Popup.CloseOnEscape

    background: Rectangle { color: TKPalette.background }

    contentItem: ColumnLayout {
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitHeight: 44
            Text {
                anchors.centerIn: parent
                text: qsTr("Select Agent")
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: TKPalette.textPrimary
            }
            KitButton {
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Done")
                textColor: root.sheet.accent
                onClicked: root.sheet.showingAgentPicker = false
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: TKPalette.border }

        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            topMargin: 16
            bottomMargin: 16
            model: root.sheet.agents
            ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
            delegate: AgentRow {
                required property string itemId
                required property string name
                required property string description
                required property string symbol
                required property color tint
                required property string costTier
                x: 16
                width: list.width - 32
                agentName: name
                agentDescription: description
                glyphName: symbol
                agentColor: tint
                cost: costTier
                accent: root.sheet.accent
                selected: itemId === root.sheet.selectedAgentId
                onClicked: root.sheet.selectAgent(itemId)
            }
        }
    }
}
