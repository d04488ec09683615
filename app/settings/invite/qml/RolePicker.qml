import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// The roles to choose from: a heading and a card with one row per role, the chosen one ticked.
Column {
    id: root
    // [{role, name, detail}]
    property var roles: []
    property string selection
    signal picked(string role)
    spacing: 8
    Text {
        text: qsTr("Role")
        font.pixelSize: 13
        color: TKPalette.textSecondary
    }
    Rectangle {
        width: parent.width
        height: list.implicitHeight
        radius: 12
        color: TKPalette.secondaryBackground
        border.width: 1
        border.color: TKPalette.border
        clip: true
        Column {
            id: list
            width: parent.width
            Repeater {
                model: root.roles
                Column {
                    required property var modelData
                    required property int index
                    width: list.width
                    Rectangle { visible: index > 0; width: parent.width; height: 1; color: TKPalette.border }
                    AbstractButton {
                        objectName: "role-" + modelData.role
                        width: parent.width
                        height: roleTexts.implicitHeight + 24
                        Accessible.name: modelData.name
                        onClicked: root.picked(modelData.role)
                        background: null
                        contentItem: Item {
                            SymbolIcon {
                                id: tick
                                x: 14
                                anchors.verticalCenter: parent.verticalCenter
                                name: modelData.role === root.selection ? "checkmark.circle.fill" : "circle"
                                size: 18
                                color: modelData.role === root.selection ? TKPalette.accent : TKPalette.textTertiary
                            }
                            Column {
                                id: roleTexts
                                anchors.left: tick.right
                                anchors.leftMargin: 12
                                anchors.right: parent.right
                                anchors.rightMargin: 14
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 2
                                Text { text: modelData.name; font.pixelSize: 15; color: TKPalette.textPrimary }
                                Text { width: parent.width; text: modelData.detail; wrapMode: Text.Wrap; font.pixelSize: 12; color: TKPalette.textTertiary }
                            }
                        }
                    }
                }
            }
        }
    }
}
