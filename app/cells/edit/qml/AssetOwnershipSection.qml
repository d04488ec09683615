import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Cells

// "Info": the scene that owns the cell's asset, and a move of the ownership to another world.
ColumnLayout {
    id: root
    required property WidgetEditSheetModel sheet
    spacing: 8
    objectName: "assetOwnershipSection"

    Text {
        text: qsTr("Info")
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: TKPalette.textSecondary
        leftPadding: 4
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: rows.implicitHeight + 20
        radius: 10
        color: TKPalette.surface
        ColumnLayout {
            id: rows
            anchors.fill: parent
            anchors.margins: 10
            spacing: 8
            RowLayout {
                spacing: 12
                Layout.fillWidth: true
                SymbolIcon {
                    Layout.preferredWidth: 24
                    name: "building.2"
                    size: 12
                    color: TKPalette.textTertiary
                }
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Text {
                        text: qsTr("Owner")
                        font.pixelSize: 12
                        color: TKPalette.textSecondary
                    }
                    Text {
                        objectName: "ownerName"
                        Layout.fillWidth: true
                        text: root.sheet.ownerName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        color: TKPalette.textPrimary
                    }
                }
                KitButton {
                    objectName: "ownerMove"
                    visible: root.sheet.showsMove
                    enabled: !root.sheet.isMoving
                    text: qsTr("Move")
                    textColor: TKPalette.accent
                    onClicked: root.sheet.showingScenePicker = true
                }
            }
            Text {
                objectName: "ownerMoveError"
                visible: root.sheet.moveError.length > 0
                Layout.fillWidth: true
                text: root.sheet.moveError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: TKPalette.error
            }
        }
    }

    KitSheet {
        id: picker
        radius: 16
        fill: TKPalette.background
        edge: TKPalette.border
        closesOnClickBeside: true
        objectName: "ownerPicker"
        parent: Overlay.overlay
        width: Math.max(520, Math.min(600, (parent ? parent.width : 600) - 32))
        height: Math.max(560, Math.min(640, (parent ? parent.height : 640) - 32))
        padding: 0
        visible: root.Window.window !== null && root.sheet.showingScenePicker
        onClosed: root.sheet.showingScenePicker = false
        contentItem: Item {
            SheetHeader {
                id: pickerHeader
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                title: qsTr("Move to %1").arg(qsTr("Scene"))
                leadingText: qsTr("Cancel")
                onLeadingClicked: root.sheet.showingScenePicker = false
            }
            ListView {
                anchors.top: pickerHeader.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 12
                spacing: 4
                clip: true
                model: root.sheet.ownerCandidates
                delegate: AbstractButton {
                    id: world
                    required property var modelData
                    objectName: "ownerChoice:" + world.modelData.id
                    width: ListView.view.width
                    implicitHeight: 48
                    enabled: !world.modelData.isOwner && !root.sheet.isMoving
                    Accessible.name: world.modelData.name
                    onClicked: root.sheet.moveOwner(world.modelData.id)
                    background: Rectangle {
                        radius: 10
                        color: world.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.06) : TKPalette.surface
                        border.width: world.visualFocus ? 2 : 0
                        border.color: TKPalette.accentBlueAdaptive
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        opacity: world.enabled || world.modelData.isOwner ? 1 : 0.5
                        Rectangle {
                            Layout.leftMargin: 10
                            Layout.preferredWidth: 28
                            Layout.preferredHeight: 28
                            radius: 6
                            color: Theme.withAlpha(Theme.hexColor(world.modelData.tint), 0.12)
                            SymbolIcon {
                                anchors.centerIn: parent
                                name: world.modelData.iconName
                                size: 12
                                color: Theme.hexColor(world.modelData.tint)
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: world.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 14
                            font.weight: Font.Medium
                            color: TKPalette.textPrimary
                        }
                        SymbolIcon {
                            Layout.rightMargin: 10
                            visible: world.modelData.isOwner
                            name: "checkmark"
                            size: 14
                            color: TKPalette.accent
                        }
                    }
                }
            }
        }
    }
}
