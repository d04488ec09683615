import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Tarvik.Kit
import Tarvik.Settings

// The accent: seven presets and the colour well, the logo's own colours, and the server's checks
// with their suggestions.
Column {
    id: root
    required property DesignPageModel page
    readonly property AccentPickerModel picker: root.page.accentPicker
    width: parent ? parent.width : implicitWidth
    spacing: 10

    Flow {
        width: root.width
        spacing: 8
        Repeater {
            model: root.picker.presets
            delegate: Swatch {
                required property string modelData
                hex: modelData
                fill: root.picker.colourOf(modelData)
                on: { root.page.accent; return root.picker.isOn(modelData) }
                onClicked: root.picker.pick(modelData)
            }
        }
        AbstractButton {
            id: well
            objectName: "colourWell"
            Accessible.name: qsTr("Your own colour")
            implicitWidth: 34
            implicitHeight: 34
            padding: 4
            background: Rectangle {
                radius: width / 2
                color: "transparent"
                border.width: 1
                border.color: TKPalette.border
            }
            contentItem: Rectangle {
                radius: width / 2
                color: { root.page.accent; return root.picker.wellColor() }
                Rectangle {
                    anchors.centerIn: parent
                    width: 10
                    height: 10
                    radius: 5
                    color: "white"
                    border.color: TKPalette.border
                }
            }
            onClicked: { colourDialog.selectedColor = root.picker.wellColor(); colourDialog.open() }
        }
    }
    Flow {
        visible: root.picker.fromLogo.length > 0
        width: root.width
        spacing: 8
        Text {
            height: 34
            verticalAlignment: Text.AlignVCenter
            text: qsTr("From your logo")
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: TKPalette.textTertiary
        }
        Repeater {
            model: root.picker.fromLogo
            delegate: Swatch {
                required property string modelData
                hex: modelData
                fill: root.picker.colourOf(modelData)
                on: { root.page.accent; return root.picker.isOn(modelData) }
                onClicked: root.picker.pick(modelData)
            }
        }
    }
    Repeater {
        model: root.page.checks
        delegate: Row {
            id: check
            required property var modelData
            width: root.width
            spacing: 8
            Rectangle {
                y: 5
                width: 7
                height: 7
                radius: 3.5
                color: check.modelData.level === "alert" ? TKPalette.error
                     : check.modelData.level === "warn" ? TKPalette.warning : TKPalette.success
            }
            Column {
                width: check.width - 15
                spacing: 4
                Text {
                    width: parent.width
                    text: check.modelData.text
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: TKPalette.textSecondary
                    wrapMode: Text.Wrap
                }
                LinkButton {
                    objectName: "useSuggestion-" + check.modelData.suggest
                    visible: check.modelData.suggest.length > 0
                    text: qsTr("Use ") + check.modelData.suggest
                    onClicked: root.picker.pick(check.modelData.suggest)
                }
            }
        }
    }
    ColorDialog {
        id: colourDialog
        title: qsTr("Your own colour")
        onSelectedColorChanged: if (visible) root.picker.pickColor(selectedColor)
        onAccepted: root.picker.pickColor(selectedColor)
    }
}
