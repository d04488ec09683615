import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Settings

// The general page: name, address, the description the agent reads, job alerts, archiving and,
// behind "Advanced", the style of icon tiles.
Column {
    id: root
    required property SceneSettingsModel sheet
    property int tileStyle: 0
    property bool showingAdvanced: false
    signal advancedToggled()
    signal tileStylePicked(int style)
    signal archiveAsked()
    spacing: 0

    SettingsRows {
        SettingsRow {
            title: qsTr("Name")
            SettingsTextField {
                id: nameField
                objectName: "sceneNameField"
                placeholderText: qsTr("Scene name")
                text: root.sheet.name
                onTextEdited: root.sheet.editName(nameField.text)
                onAccepted: root.sheet.submitName()
            }
        }
        SettingsRow {
            visible: root.sheet.slug.length > 0
            title: qsTr("Address")
            sub: qsTr("Inside the world's address.")
            Text {
                text: "…/" + root.sheet.slug
                textFormat: Text.PlainText
                font.family: Theme.monospaceFamily
                font.pixelSize: 13
                color: TKPalette.textSecondary
            }
        }
    }
    SettingsError { text: root.sheet.saveError }
    SettingsHeading { text: qsTr("Description") }
    SettingsHint {
        text: qsTr("The agent reads this before every job in this scene. Say what you do, which sources to trust, and how you like things written.")
    }
    SettingsTextArea {
        id: description
        objectName: "sceneDescription"
        placeholderText: qsTr("What this scene is for: tone, sources to prefer, conventions.")
        text: root.sheet.description
        onEdited: root.sheet.editDescription(description.text)
        onEditingChanged: if (!description.editing) root.sheet.descriptionFocusLost()
    }
    SettingsHeading { text: qsTr("Notifications") }
    SettingsRows {
        SettingsToggleRow {
            objectName: "notifyToggle"
            title: qsTr("Job completion alerts")
            sub: qsTr("A push notification when a job here finishes.")
            checked: root.sheet.notifyOnComplete
            onToggled: on => root.sheet.setNotify(on)
        }
    }
    SettingsError { text: root.sheet.notificationsError }
    SettingsHeading { text: qsTr("This scene") }
    SettingsRows {
        SettingsRow {
            title: qsTr("Archive scene")
            sub: qsTr("It leaves the sidebar; nothing in it is deleted.")
            SettingsButton {
                objectName: "archiveButton"
                kind: "danger"
                text: qsTr("Archive")
                enabled: !root.sheet.archiving
                onClicked: root.archiveAsked()
            }
        }
    }
    SettingsError { text: root.sheet.archiveError }

    Column {
        width: parent.width
        topPadding: 26
        spacing: 10
        AbstractButton {
            id: advanced
            objectName: "advancedToggle"
            width: parent.width
            height: 24
            Accessible.name: qsTr("Advanced")
            onClicked: root.advancedToggled()
            contentItem: Item {
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Advanced")
                    font.pixelSize: 14
                    color: TKPalette.textTertiary
                }
                SymbolIcon {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.showingAdvanced ? "chevron.up" : "chevron.down"
                    size: 12
                    color: TKPalette.textTertiary
                }
            }
            background: null
        }
        Text {
            visible: root.showingAdvanced
            text: qsTr("Icon tiles")
            font.pixelSize: 13
            color: TKPalette.textTertiary
        }
        Row {
            visible: root.showingAdvanced
            width: parent.width
            spacing: 12
            Repeater {
                model: 3
                AbstractButton {
                    id: tile
                    required property int index
                    readonly property bool selected: tile.index === root.tileStyle
                    width: (parent.width - 24) / 3
                    height: tileColumn.implicitHeight + 24
                    Accessible.name: KitRules.tileStyleCaption(tile.index)
                    onClicked: root.tileStylePicked(tile.index)
                    background: Rectangle {
                        radius: 12
                        color: "transparent"
                        border.width: tile.selected ? 1.5 : 1
                        border.color: tile.selected ? TKPalette.textPrimary : Theme.withAlpha(TKPalette.border, 0.6)
                    }
                    contentItem: Item {
                        Column {
                            id: tileColumn
                            anchors.centerIn: parent
                            spacing: 8
                            IconSquircle {
                                anchors.horizontalCenter: parent.horizontalCenter
                                size: 46
                                fill: KitRules.tileFill(tile.index)
                                stroke: KitRules.tileStroke(tile.index)
                                glyph: "magnifyingglass"
                                glyphColor: "#58A6FF"
                                shadowColor: KitRules.tileShadow(tile.index).color
                                shadowRadius: KitRules.tileShadow(tile.index).radius
                                shadowOffset: KitRules.tileShadow(tile.index).offsetY
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: KitRules.tileStyleCaption(tile.index)
                                font.pixelSize: 12
                                font.weight: tile.selected ? Font.DemiBold : Font.Normal
                                color: tile.selected ? TKPalette.textPrimary : TKPalette.textSecondary
                            }
                        }
                    }
                }
            }
        }
    }
}
