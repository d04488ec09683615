import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Settings

// The New Scene sheet over the window: icon and colour, name and the context the AI reads, then
// Create. The presenter binds `organizationId` (the world the scene goes in) and `shown`; it hears
// `dismissed` when the sheet closes and `created(sceneId)` after a scene was made.
KitSheet {
    id: sheet
    property string organizationId
    property bool shown: false
    property bool showingIconPicker: false
    readonly property alias model: form
    signal dismissed()
    signal created(string sceneId)

    onShownChanged: sheet.shown ? sheet.present() : sheet.close()
    Component.onCompleted: if (sheet.shown) sheet.present()
    function present() {
        form.begin(sheet.organizationId);
        sheet.showingIconPicker = false;
        sheet.open();
        formFields.focusName();
    }

    CreateSceneModel {
        id: form
        onFinished: sheet.close()
        onCreated: sceneId => sheet.created(sceneId)
    }

    parent: Overlay.overlay
    padding: 0
    width: Math.max(520, Math.min(560, (parent ? parent.width : 560) - 32))
    height: Math.max(560, Math.min(600, (parent ? parent.height : 600) - 32))
    onClosed: sheet.dismissed()
    fill: TKPalette.background

    readonly property color tileTint: Theme.contrastingTint(form.tint === null || form.tint === undefined ? "" : form.tint,
                                                             TKPalette.textSecondary, Theme.dark)
    readonly property color accent: TKPalette.accent

    contentItem: Item {
        SheetHeader {
            id: header
            width: parent.width
            title: qsTr("New Scene")
            leadingText: qsTr("Cancel")
            onLeadingClicked: sheet.close()
            trailing: Item {
                implicitWidth: Math.max(createButton.implicitWidth, 56)
                implicitHeight: 36
                KitButton {
                    id: createButton
                    objectName: "createSceneButton"
                    anchors.centerIn: parent
                    visible: !form.isCreating
                    text: qsTr("Create")
                    textColor: sheet.accent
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
                    color: sheet.accent
                }
            }
        }

        SceneFormFields {
            id: formFields
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 24
            name: form.name
            description: form.description
            iconName: form.iconName
            tileTint: sheet.tileTint
            onNameEdited: text => form.name = text
            onDescriptionEdited: text => form.description = text
            onIconTapped: sheet.showingIconPicker = true
        }
    }

    // The error alert of a failed create.
    KitDialog {
        id: errorAlert
        closesOnClickBeside: true
        parent: Overlay.overlay
        visible: form.showingError
        title: qsTr("Error")
        width: Math.min((parent ? parent.width : 380) - 40, 380)
        standardButtons: Dialog.Ok
        onClosed: form.clearError()
        Label {
            width: errorAlert.availableWidth
            wrapMode: Text.WordWrap
            text: form.createError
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
            icons: IconCatalogue.sceneIcons
            onIconPicked: name => { form.iconName = name; sheet.showingIconPicker = false; }
            onColorChosen: hex => form.tint = hex
            onDismissed: sheet.showingIconPicker = false
        }
    }
}
