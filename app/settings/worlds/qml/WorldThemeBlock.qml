import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Settings

// The app colour of a world: the eight accent themes as swatches; a click makes one the app's at
// once and saves it for the world.
Column {
    id: root
    required property OrganizationSettingsModel sheet
    topPadding: 8
    spacing: 0

    SettingsHeading { text: qsTr("In the app") }
    SettingsHint { text: qsTr("The colour of buttons and highlights in Tarvik itself while you are in this world.") }
    Flickable {
        width: parent.width
        height: swatches.implicitHeight + 4
        contentWidth: swatches.implicitWidth
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Row {
            id: swatches
            y: 2
            spacing: 12
            Repeater {
                model: Theme.themes
                AbstractButton {
                    id: swatch
                    required property var modelData
                    readonly property bool selected: modelData.id === root.sheet.selectedThemeId
                    objectName: "themeSwatch-" + modelData.id
                    Accessible.name: modelData.name
                    implicitWidth: Math.max(42, label.implicitWidth)
                    implicitHeight: 42 + 6 + label.implicitHeight
                    onClicked: root.sheet.selectTheme(modelData.id)
                    background: null
                    contentItem: Item {
                        Item {
                            id: dot
                            width: 42
                            height: 42
                            anchors.horizontalCenter: parent.horizontalCenter
                            Rectangle {
                                anchors.centerIn: parent
                                width: 40
                                height: 40
                                radius: 20
                                color: "transparent"
                                border.width: 2
                                border.color: swatch.selected ? Theme.hexColor(swatch.modelData.accent) : "transparent"
                            }
                            Rectangle {
                                anchors.centerIn: parent
                                width: 34
                                height: 34
                                radius: 17
                                color: Theme.hexColor(swatch.modelData.accent)
                                SymbolIcon {
                                    anchors.centerIn: parent
                                    visible: swatch.selected
                                    name: "checkmark"
                                    size: 13
                                    font.weight: Font.Bold
                                    color: "white"
                                }
                            }
                        }
                        Text {
                            id: label
                            anchors.top: dot.bottom
                            anchors.topMargin: 6
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: swatch.modelData.name
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            color: swatch.selected ? TKPalette.textPrimary : TKPalette.textTertiary
                        }
                    }
                }
            }
        }
    }
}
