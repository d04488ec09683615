import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// The form of the scene sheets: the icon button with its tile and "Icon & Color", the name field
// and the "Context for AI" field. The sheet binds the values and hears the edits; `fieldPrefix`
// names the fields (its "NameField", "ContextField" and "IconButton").
ColumnLayout {
    id: fields
    property string fieldPrefix: "scene"
    property string name
    property string description
    property string iconName
    property color tileTint
    signal nameEdited(string text)
    signal descriptionEdited(string text)
    signal iconTapped()
    function focusName() { nameField.forceActiveFocus() }
    spacing: 24

    // Icon & Color.
    Item {
        id: iconButton
        objectName: fields.fieldPrefix + "IconButton"
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: iconColumn.implicitWidth
        implicitHeight: iconColumn.implicitHeight
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Icon & Color")
        Keys.onSpacePressed: fields.iconTapped()
        ColumnLayout {
            id: iconColumn
            spacing: 12
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 72
                implicitHeight: 72
                radius: 16
                color: Theme.withAlpha(fields.tileTint, 0.15)
                border.width: iconButton.activeFocus ? 2 : 0
                border.color: TKPalette.accent
                SymbolIcon {
                    anchors.centerIn: parent
                    name: fields.iconName
                    size: 28
                    font.weight: Font.Medium
                    color: fields.tileTint
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 4
                Text {
                    text: qsTr("Icon & Color")
                    font.pixelSize: 13
                    color: TKPalette.textSecondary
                }
                SymbolIcon {
                    name: "chevron.right"
                    size: 10
                    font.weight: Font.DemiBold
                    color: TKPalette.textTertiary
                }
            }
        }
        // Taken whole, so that nothing beneath the sheet sees the tap.
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: fields.iconTapped()
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            text: qsTr("Name")
            font.pixelSize: 13
            color: TKPalette.textSecondary
        }
        TKTextField {
            id: nameField
            objectName: fields.fieldPrefix + "NameField"
            Layout.fillWidth: true
            font.pixelSize: 16
            placeholderText: qsTr("Scene name")
            text: fields.name
            onTextEdited: fields.nameEdited(text)
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            text: qsTr("Context for AI")
            font.pixelSize: 13
            color: TKPalette.textSecondary
        }
        ScrollView {
            id: contextScroll
            Layout.fillWidth: true
            // Three to six lines, growing with the text.
            readonly property real lineHeight: contextField.font.pixelSize * 1.3
            Layout.preferredHeight: Math.min(Math.max(contextField.contentHeight, lineHeight * 3),
                                             lineHeight * 6) + contextField.topPadding
                                    + contextField.bottomPadding
            TextArea {
                id: contextField
                objectName: fields.fieldPrefix + "ContextField"
                wrapMode: TextEdit.Wrap
                font.pixelSize: 16
                padding: 16
                color: TKPalette.textPrimary
                placeholderText: qsTr("Describe this project \u2014 the AI uses this as context")
                placeholderTextColor: TKPalette.textTertiary
                text: fields.description
                onTextChanged: if (text !== fields.description) fields.descriptionEdited(text)
                background: Rectangle {
                    radius: 12
                    color: TKPalette.surface
                    border.width: contextField.activeFocus ? 2 : 1
                    border.color: contextField.activeFocus ? TKPalette.accent : TKPalette.border
                }
            }
        }
    }

    Item { Layout.fillHeight: true }
}
