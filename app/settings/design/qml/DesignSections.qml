import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Settings

// The six sections of a design of its own and the save bar.
Column {
    id: root
    required property DesignPageModel page
    width: parent ? parent.width : 380
    spacing: 0

    SettingsHint {
        visible: !root.page.isWorld
        text: qsTr("This scene has its own design, over the world's.")
    }
    DesignSection {
        label: qsTr("Start from")
        first: true
        StartFrom { page: root.page }
    }
    DesignSection {
        label: qsTr("Name and logo")
        DesignField {
            objectName: "brandNameField"
            placeholder: qsTr("Name")
            text: root.page.name
            onEdited: text => root.page.setName(text)
        }
        LogoSlots { page: root.page }
        Item {
            width: parent.width
            height: shareSwitch.implicitHeight
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Your logo on share pages")
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: TKPalette.textPrimary
                }
                ProTag { anchors.verticalCenter: parent.verticalCenter }
            }
            ToggleSwitch {
                id: shareSwitch
                objectName: "logoOnShareSwitch"
                anchors.right: parent.right
                Accessible.name: qsTr("Your logo on share pages")
                checked: root.page.logoOnShare
                onToggled: root.page.setLogoOnShare(checked)
                palette.highlight: TKPalette.accentBlue
        palette.windowText: TKPalette.textPrimary
            }
        }
    }
    DesignSection {
        label: qsTr("Accent")
        AccentPicker { page: root.page }
    }
    DesignSection {
        label: qsTr("Ground")
        CardGrid {
            id: grounds
            Repeater {
                model: root.page.groundCards
                delegate: DesignCard {
                    required property var modelData
                    objectName: "ground-" + modelData.id
                    width: grounds.cellWidth
                    on: modelData.on
                    Accessible.name: modelData.name
                    onClicked: root.page.pickGround(modelData.id)
                    Row {
                        width: grounds.cellWidth - 20
                        height: 48
                        Rectangle {
                            width: parent.width / 2
                            height: 48
                            color: "#" + modelData.lightGround
                            Text { anchors.centerIn: parent; text: "Aa"; font.pixelSize: 15; font.weight: Font.DemiBold; color: "#" + modelData.lightInk }
                        }
                        Rectangle {
                            width: parent.width / 2
                            height: 48
                            color: "#" + modelData.darkGround
                            Text { anchors.centerIn: parent; text: "Aa"; font.pixelSize: 15; font.weight: Font.DemiBold; color: "#" + modelData.darkInk }
                        }
                    }
                    CardName { width: grounds.cellWidth - 20; text: modelData.name }
                    CardSays { width: grounds.cellWidth - 20; text: modelData.says }
                }
            }
        }
    }
    DesignSection {
        label: qsTr("Headings")
        CardGrid {
            id: fonts
            Repeater {
                model: root.page.fontCards
                delegate: DesignCard {
                    required property var modelData
                    objectName: "heading-" + modelData.family
                    width: fonts.cellWidth
                    on: modelData.on
                    Accessible.name: modelData.family
                    onClicked: root.page.pickHeading(modelData.family)
                    Specimen { width: fonts.cellWidth - 20; family: modelData.family }
                    CardName { width: fonts.cellWidth - 20; text: modelData.family }
                    CardSays { width: fonts.cellWidth - 20; visible: modelData.note.length > 0; text: modelData.note }
                }
            }
        }
        Flow {
            width: parent.width
            spacing: 6
            Text {
                text: root.page.bodyFontLine
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: TKPalette.textTertiary
            }
            LinkButton {
                objectName: "useInter"
                visible: root.page.offersUseInter
                text: qsTr("Use Inter")
                color: TKPalette.textTertiary
                onClicked: root.page.useInter()
            }
        }
    }
    DesignSection {
        label: qsTr("Corners")
        CardGrid {
            id: corners
            Repeater {
                model: root.page.cornerCards
                delegate: DesignCard {
                    required property var modelData
                    objectName: "corner-" + modelData.radius
                    width: corners.cellWidth
                    on: modelData.on
                    Accessible.name: modelData.name
                    onClicked: root.page.pickCorner(modelData.radius)
                    Item {
                        width: corners.cellWidth - 20
                        height: 40
                        CornerSample {
                            anchors.centerIn: parent
                            radius: modelData.radius * 1.4
                        }
                    }
                    CardName { width: corners.cellWidth - 20; text: modelData.name }
                }
            }
        }
    }
    DesignSaveBar { page: root.page }
}
