import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// The sheet in which an icon gets its tint: a preview and four palettes of six swatches. Every
// choice is reported at once and ends the sheet: `chosen(hex)` for a swatch, `chosen(null)` for
// "Clear"; "Cancel" only ends it (`dismissed`).
Rectangle {
    id: root
    property var selectedColor: null // hex text, or null when the icon follows the accent theme
    property string iconName: "cube"
    signal chosen(var hex)
    signal dismissed()

    readonly property color currentColor: root.selectedColor !== null && root.selectedColor !== undefined
                                          ? Theme.hexColor(root.selectedColor) : TKPalette.accent
    implicitWidth: 520
    implicitHeight: 560
    color: TKPalette.background

    SheetHeader {
        id: header
        width: parent.width
        title: qsTr("Choose Color")
        leadingText: qsTr("Cancel")
        onLeadingClicked: root.dismissed()
        trailing: KitButton {
            text: qsTr("Clear")
            textColor: TKPalette.textSecondary
            onClicked: { root.chosen(null); root.dismissed() }
        }
    }
    ScrollView {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        ColumnLayout {
            width: parent.width
            spacing: 24

            ColumnLayout {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 28
                spacing: 12
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    width: 80
                    height: 80
                    radius: 16
                    color: Theme.withAlpha(root.currentColor, 0.15)
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: root.iconName
                        size: 36
                        color: root.currentColor
                    }
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("Preview")
                    font.pixelSize: 13
                    color: TKPalette.textTertiary
                }
            }
            Repeater {
                model: KitRules.tintPalettes
                delegate: ColumnLayout {
                    required property var modelData
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.fillWidth: true
                    spacing: 12
                    Text {
                        text: modelData.name
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: TKPalette.textSecondary
                    }
                    GridLayout {
                        Layout.fillWidth: true
                        columns: 6
                        columnSpacing: 12
                        rowSpacing: 12
                        Repeater {
                            model: modelData.colors
                            delegate: AbstractButton {
                                id: swatch
                                required property string modelData
                                readonly property bool selected: root.selectedColor === modelData
                                Layout.fillWidth: true
                                Layout.preferredHeight: 44
                                focusPolicy: Qt.StrongFocus
                                Accessible.name: modelData
                                onClicked: { root.chosen(modelData); root.dismissed() }
                                contentItem: Item {
                                    Rectangle {
                                        anchors.centerIn: parent
                                        width: 44
                                        height: 44
                                        radius: 22
                                        color: Theme.hexColor(swatch.modelData)
                                        border.width: swatch.selected ? 3 : (swatch.visualFocus ? 2 : 0)
                                        border.color: swatch.selected ? "white" : TKPalette.accentBlueAdaptive
                                    }
                                    SymbolIcon {
                                        anchors.centerIn: parent
                                        visible: swatch.selected
                                        name: "checkmark"
                                        size: 18
                                        color: "white"
                                    }
                                }
                                background: null
                            }
                        }
                    }
                }
            }
            Item { Layout.preferredHeight: 8 }
        }
    }
}
