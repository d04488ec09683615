import QtQuick
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Shell

// Every shortcut of the table by group, over a dimmed window. A shortcut pressed while it shows
// lights its row and then closes it; a click on the dimmed area or Escape closes it at once.
FocusScope {
    id: overlay
    property var overlayState: Shell.newOverlayState()
    readonly property var groups: Shell.overlayGroups()
    focus: true
    Keys.onEscapePressed: overlayState.close()
    Component.onCompleted: forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.4)
        MouseArea {
            anchors.fill: parent
            onClicked: overlay.overlayState.close()
        }
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(728, overlay.width - 16)
        height: content.implicitHeight
        radius: 16
        color: TKPalette.secondaryBackground
        border.width: 1
        border.color: TKPalette.border
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Keyboard shortcuts")
        MouseArea { // clicks on the card stay on the card
            anchors.fill: parent
        }

        ColumnLayout {
            id: content
            width: parent.width
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 24
                Layout.topMargin: 16
                Layout.bottomMargin: 16
                spacing: 8
                Text {
                    text: qsTr("Keyboard shortcuts")
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: TKPalette.textPrimary
                }
                Item {
                    Layout.fillWidth: true
                }
                Text {
                    text: qsTr("Press any shortcut to try it")
                    font.pixelSize: 12
                    color: TKPalette.textTertiary
                }
                KeyCaps {
                    caps: Shell.keyCaps("app.shortcuts")
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: TKPalette.border
            }
            GridLayout {
                Layout.fillWidth: true
                Layout.margins: 24
                columns: 2
                columnSpacing: 28
                rowSpacing: 24
                Repeater {
                    model: overlay.groups
                    delegate: ColumnLayout {
                        id: group
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 10
                        Layout.minimumWidth: 10
                        Layout.alignment: Qt.AlignTop
                        spacing: 6
                        Text {
                            text: group.modelData.title
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                            font.letterSpacing: 0.6
                            color: TKPalette.textTertiary
                            bottomPadding: 4
                        }
                        Repeater {
                            model: group.modelData.rows
                            delegate: Rectangle {
                                id: rowItem
                                required property var modelData
                                readonly property bool lit: overlay.overlayState.highlightedId === modelData.id
                                Layout.fillWidth: true
                                implicitHeight: rowLayout.implicitHeight + 12
                                radius: 8
                                color: lit ? Theme.withAlpha(TKPalette.accent, 0.18) : "transparent"
                                Behavior on color {
                                    ColorAnimation {
                                        duration: 180
                                        easing.type: Easing.OutQuad
                                    }
                                }
                                RowLayout {
                                    id: rowLayout
                                    anchors.fill: parent
                                    anchors.leftMargin: 10
                                    anchors.rightMargin: 10
                                    spacing: 12
                                    Text {
                                        Layout.fillWidth: true
                                        text: rowItem.modelData.title
                                        elide: Text.ElideRight
                                        font.pixelSize: 13
                                        color: rowItem.lit ? TKPalette.textPrimary : TKPalette.textSecondary
                                    }
                                    KeyCaps {
                                        caps: rowItem.modelData.caps
                                        lit: rowItem.lit
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
