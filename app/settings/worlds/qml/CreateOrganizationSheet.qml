import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Settings

// The New World sheet over the window: icon and colour, the name, then Create. The presenter binds
// `shown`; it hears `dismissed` when the sheet closes and `created(worldId)` after a world was
// made. A refused create shows why under the name and leaves the sheet open.
KitSheet {
    id: sheet
    property bool shown: false
    property bool showingIconPicker: false
    readonly property alias model: form
    signal dismissed()
    signal created(string worldId)

    onShownChanged: sheet.shown ? sheet.present() : sheet.close()
    Component.onCompleted: if (sheet.shown) sheet.present()
    function present() {
        form.begin();
        sheet.showingIconPicker = false;
        sheet.open();
        nameField.forceActiveFocus();
    }

    CreateOrganizationModel {
        id: form
        onFinished: sheet.close()
        onCreated: worldId => sheet.created(worldId)
    }

    parent: Overlay.overlay
    padding: 0
    width: Math.max(420, Math.min(520, (parent ? parent.width : 520) - 32))
    height: Math.max(360, Math.min(420, (parent ? parent.height : 420) - 32))
    closesOnEscape: !form.isCreating
    onClosed: sheet.dismissed()
    fill: TKPalette.background

    readonly property bool hasTint: form.tint !== null && form.tint !== undefined && form.tint !== ""
    readonly property color tileColor: sheet.hasTint ? Theme.hexColor(form.tint) : TKPalette.accent

    contentItem: Item {
        SheetHeader {
            id: header
            width: parent.width
            title: qsTr("New World")
            leadingText: qsTr("Cancel")
            leadingEnabled: !form.isCreating
            onLeadingClicked: sheet.close()
            trailing: Item {
                implicitWidth: Math.max(createButton.implicitWidth, 56)
                implicitHeight: 36
                KitButton {
                    id: createButton
                    objectName: "createWorldButton"
                    anchors.centerIn: parent
                    visible: !form.isCreating
                    text: qsTr("Create")
                    textColor: TKPalette.accent
                    font.weight: Font.DemiBold
                    enabled: form.canCreate
                    opacity: enabled ? 1 : 0.45
                    onClicked: form.create()
                }
                KitBusyIndicator {
                    anchors.centerIn: parent
                    visible: form.isCreating
                    running: visible
                    scale: 0.8
                    color: TKPalette.accent
                }
            }
        }

        ColumnLayout {
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 24
            spacing: 24

            // Icon & Color.
            Item {
                id: iconButton
                objectName: "worldIconButton"
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: iconColumn.implicitWidth
                implicitHeight: iconColumn.implicitHeight
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Icon & Color")
                Keys.onSpacePressed: sheet.showingIconPicker = true
                Keys.onReturnPressed: sheet.showingIconPicker = true
                ColumnLayout {
                    id: iconColumn
                    spacing: 12
                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 72
                        implicitHeight: 72
                        radius: 16
                        color: Theme.withAlpha(sheet.tileColor, 0.15)
                        border.width: iconButton.activeFocus ? 2 : 0
                        border.color: TKPalette.accent
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: form.iconName
                            size: 28
                            font.weight: Font.Medium
                            color: sheet.tileColor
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
                    onTapped: sheet.showingIconPicker = true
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
                    objectName: "worldNameField"
                    Layout.fillWidth: true
                    font.pixelSize: 16
                    placeholderText: qsTr("World name")
                    text: form.name
                    onTextEdited: form.name = text
                }
                // Why the last create was refused.
                Text {
                    objectName: "createWorldError"
                    Layout.fillWidth: true
                    visible: form.createError.length > 0
                    text: qsTr("Couldn't create the world") + "\n" + form.createError
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: TKPalette.error
                }
            }

            Item { Layout.fillHeight: true }
        }
    }

    KitSheet {
        closesOnClickBeside: true
        parent: Overlay.overlay
        padding: 0
        visible: sheet.showingIconPicker
        onClosed: { sheet.showingIconPicker = false; form.iconPickerClosed(); }
        contentItem: IconPicker {
            width: 520
            height: 560
            selectedIcon: form.iconName
            selectedColor: form.tint
            icons: IconCatalogue.organizationIcons
            onIconPicked: name => { form.iconName = name; sheet.showingIconPicker = false; }
            onColorChosen: hex => form.tint = hex
            onDismissed: sheet.showingIconPicker = false
        }
    }
}
