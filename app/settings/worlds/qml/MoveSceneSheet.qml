import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Settings

// The Move to World sheet: the target world, what happens to the scene's account cells, and Move.
// When the server names people who would lose access, they are listed with a button that moves
// and adds them to the world. The presenter binds `sceneId` and `shown`; it hears `dismissed` and
// `moved(sceneId)`.
KitSheet {
    id: sheet
    property string sceneId
    property bool shown: false
    readonly property alias model: form
    signal dismissed()
    signal moved(string sceneId)

    onShownChanged: sheet.shown ? sheet.present() : sheet.close()
    // The presenter may set the scene after `shown`.
    onSceneIdChanged: if (sheet.shown) form.begin(sheet.sceneId)
    Component.onCompleted: if (sheet.shown) sheet.present()
    function present() {
        form.begin(sheet.sceneId);
        sheet.open();
    }

    MoveSceneModel {
        id: form
        onFinished: sheet.close()
        onMoved: sceneId => sheet.moved(sceneId)
    }

    parent: Overlay.overlay
    padding: 0
    width: Math.max(520, Math.min(560, (parent ? parent.width : 560) - 32))
    height: Math.max(560, Math.min(600, (parent ? parent.height : 600) - 32))
    onClosed: sheet.dismissed()
    fill: TKPalette.background

    contentItem: Item {
        SheetHeader {
            id: header
            width: parent.width
            title: qsTr("Move %1").arg(form.sceneName)
            leadingText: qsTr("Cancel")
            onLeadingClicked: sheet.close()
            trailing: Item {
                implicitWidth: Math.max(moveButton.implicitWidth, 56)
                implicitHeight: 36
                KitButton {
                    id: moveButton
                    objectName: "moveSceneButton"
                    anchors.centerIn: parent
                    visible: !form.isMoving
                    text: qsTr("Move")
                    textColor: TKPalette.accent
                    font.weight: Font.DemiBold
                    enabled: form.canMove
                    opacity: enabled ? 1 : 0.45
                    onClicked: form.move(false)
                }
                KitBusyIndicator {
                    anchors.centerIn: parent
                    visible: form.isMoving
                    running: visible
                    scale: 0.8
                    color: TKPalette.accent
                }
            }
        }

        Flickable {
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            contentHeight: column.implicitHeight + 48
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: column
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 20

                // The target world.
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        text: qsTr("World")
                        font.pixelSize: 13
                        color: TKPalette.textSecondary
                    }
                    ComboBox {
                        id: worldPicker
                        objectName: "moveWorldPicker"
                        Layout.fillWidth: true
                        model: form.targets
                        textRole: "name"
                        valueRole: "id"
                        enabled: form.targets.length > 0
                        displayText: form.targets.length > 0 ? currentText : qsTr("No other world")
                        currentIndex: form.targets.findIndex(w => w.id === form.selectedWorldId)
                        onActivated: index => form.selectedWorldId = form.targets[index].id
                        Accessible.name: qsTr("World")
                        delegate: ItemDelegate {
                            required property var modelData
                            required property int index
                            width: worldPicker.width
                            contentItem: RowLayout {
                                spacing: 10
                                SymbolIcon {
                                    name: modelData.iconName
                                    size: 14
                                    color: TKPalette.textSecondary
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: modelData.name
                                    elide: Text.ElideRight
                                    font.pixelSize: 14
                                    color: TKPalette.textPrimary
                                }
                            }
                            highlighted: worldPicker.highlightedIndex === index
                        }
                    }
                }

                // What happens to the account cells.
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        text: qsTr("Account Cells")
                        font.pixelSize: 13
                        color: TKPalette.textSecondary
                    }
                    SettingsChips {
                        objectName: "movePolicyChips"
                        items: [{ id: "copy", name: qsTr("Copy to World") }, { id: "disconnect", name: qsTr("Disconnect") }]
                        selection: form.accountAssetPolicy
                        onPicked: id => form.accountAssetPolicy = id
                    }
                }

                // The people who would lose access.
                ColumnLayout {
                    objectName: "strandedSection"
                    Layout.fillWidth: true
                    visible: form.strandedUsers.length > 0
                    spacing: 10
                    Text {
                        text: qsTr("Would lose access")
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: TKPalette.textSecondary
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: people.implicitHeight + 20
                        radius: 10
                        color: TKPalette.surface
                        border.width: 1
                        border.color: TKPalette.border
                        ColumnLayout {
                            id: people
                            x: 14
                            y: 10
                            width: parent.width - 28
                            spacing: 10
                            Repeater {
                                model: form.strandedUsers
                                ColumnLayout {
                                    required property var modelData
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Text {
                                        Layout.fillWidth: true
                                        text: modelData.name
                                        elide: Text.ElideRight
                                        font.pixelSize: 15
                                        color: TKPalette.textPrimary
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        visible: modelData.email.length > 0
                                        text: modelData.email
                                        elide: Text.ElideRight
                                        font.pixelSize: 13
                                        color: TKPalette.textSecondary
                                    }
                                }
                            }
                            KitButton {
                                objectName: "moveAndAddButton"
                                text: qsTr("Move and add them to the world")
                                textColor: TKPalette.accent
                                enabled: !form.isMoving
                                opacity: enabled ? 1 : 0.45
                                onClicked: form.move(true)
                            }
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("These people work in this scene but are not members of the chosen world. Moving without them takes it away.")
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: TKPalette.textTertiary
                    }
                }

                Text {
                    objectName: "moveError"
                    Layout.fillWidth: true
                    visible: form.errorMessage.length > 0
                    text: form.errorMessage
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: TKPalette.error
                }
            }
        }
    }
}
