import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Jobs

// Moves the page's job to another scene of its world: one row per scene; a click moves at once.
Rectangle {
    id: root
    required property JobMovePickerModel picker
    signal dismissed()
    color: TKPalette.background
    implicitWidth: 520
    implicitHeight: 560
    Accessible.name: root.picker.title

    Connections {
        target: root.picker
        function onDismissRequested() { root.dismissed() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 14
            Layout.bottomMargin: 6
            text: root.picker.title
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            ColumnLayout {
                width: parent.width
                spacing: 12
                Item { implicitHeight: 4 }
                Text {
                    visible: root.picker.scenes.length === 0
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 24
                    text: root.picker.emptyText
                    font.pixelSize: 13
                    color: TKPalette.textTertiary
                }
                Repeater {
                    model: root.picker.scenes
                    delegate: AbstractButton {
                        id: row
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        implicitHeight: 56
                        enabled: !root.picker.isMoving
                        text: row.modelData.name
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: row.text
                        onClicked: root.picker.move(row.modelData.id)
                        contentItem: RowLayout {
                            spacing: 12
                            SymbolIcon {
                                Layout.leftMargin: 16
                                Layout.preferredWidth: 28
                                name: row.modelData.iconName
                                size: 18
                                color: row.modelData.tint.length > 0 ? "#" + row.modelData.tint.replace(/[^0-9A-Fa-f]/g, "") : TKPalette.textSecondary
                            }
                            Text {
                                Layout.fillWidth: true
                                text: row.text
                                font.pixelSize: 16
                                color: TKPalette.textPrimary
                                elide: Text.ElideRight
                            }
                        }
                        background: Rectangle {
                            radius: 16
                            color: TKPalette.secondaryBackground
                            border.width: row.visualFocus ? 2 : 1
                            border.color: row.visualFocus ? TKPalette.accent : TKPalette.border
                            opacity: row.enabled ? 1 : 0.6
                        }
                    }
                }
                Item { implicitHeight: 4 }
            }
        }
    }
    ToastHost {
        anchors.fill: parent
        toastState: root.picker.toast
    }
}
