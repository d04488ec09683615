import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// One agent: its avatar, name, description and cost class, and a check mark when chosen.
AbstractButton {
    id: root
    property string agentName
    property string agentDescription
    property string glyphName
    property color agentColor
    property string cost
    property color accent
    property bool selected: false
    implicitHeight: row.implicitHeight + 24
    focusPolicy: Qt.StrongFocus
    Accessible.name: root.agentName
    Accessible.role: Accessible.RadioButton
    Accessible.checked: root.selected

    background: Rectangle {
        radius: 12
        color: root.selected ? Theme.withAlpha(root.accent, 0.1) : TKPalette.surface
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? TKPalette.accentBlueAdaptive
                    : root.selected ? Theme.withAlpha(root.accent, 0.5) : TKPalette.border
    }
    contentItem: RowLayout {
        id: row
        x: 12
        spacing: 12
        Rectangle {
            Layout.leftMargin: 12
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            radius: 18
            color: Theme.withAlpha(root.agentColor, 0.15)
            SymbolIcon {
                anchors.centerIn: parent
                name: root.glyphName
                size: 16
                color: root.agentColor
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.agentName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 15
                font.weight: Font.Medium
                color: TKPalette.textPrimary
            }
            Text {
                Layout.fillWidth: true
                visible: root.agentDescription.length > 0
                text: root.agentDescription
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 12
                color: TKPalette.textSecondary
            }
        }
        Text {
            visible: root.cost.length > 0
            text: root.cost
            textFormat: Text.PlainText
            font.family: Theme.monospaceFamily
            font.pixelSize: 11
            font.weight: Font.Medium
            color: TKPalette.textSecondary
        }
        SymbolIcon {
            Layout.rightMargin: 12
            visible: root.selected
            name: "checkmark.circle.fill"
            size: 20
            color: root.accent
        }
        Item {
            visible: !root.selected
            Layout.rightMargin: 12
            Layout.preferredWidth: 0
        }
    }
}
