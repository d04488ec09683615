import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Share

// The agent of a new job; opens the agent picker.
AbstractButton {
    id: root
    required property ShareSheetModel sheet
    implicitWidth: Math.min(130, row.implicitWidth + 24)
    implicitHeight: row.implicitHeight + 8
    focusPolicy: Qt.StrongFocus
    Accessible.name: qsTr("Agent: %1").arg(root.sheet.agentName)
    Accessible.role: Accessible.Button
    onClicked: root.sheet.showingAgentPicker = true

    background: Rectangle {
        radius: height / 2
        color: root.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.06) : "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: TKPalette.accentBlueAdaptive
    }
    contentItem: RowLayout {
        id: row
        spacing: 4
        SymbolIcon {
            name: root.sheet.agentIcon
            size: 10
            color: root.sheet.agentColor
        }
        Text {
            Layout.fillWidth: true
            text: root.sheet.agentName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 11
            font.weight: Font.Medium
            color: TKPalette.textSecondary
        }
    }
}
