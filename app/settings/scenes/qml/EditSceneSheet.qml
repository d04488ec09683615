import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Settings

// The Edit Scene sheet: the form of the New Scene sheet started from the scene's values, and Save.
// A refused save shows a toast over the sheet and leaves it open. The presenter binds `sceneId` and
// `shown`; it hears `dismissed`.
KitSheet {
    id: sheet
    property string sceneId
    property bool shown: false
    property bool showingIconPicker: false
    readonly property alias model: form
    signal dismissed()

    onShownChanged: sheet.shown ? sheet.present() : sheet.close()
    // The presenter may set the scene after `shown`.
    onSceneIdChanged: if (sheet.shown) form.begin(sheet.sceneId)
    Component.onCompleted: if (sheet.shown) sheet.present()
    function present() {
        form.begin(sheet.sceneId);
        sheet.showingIconPicker = false;
        sheet.open();
        formFields.focusName();
    }

    EditSceneModel {
        id: form
        onFinished: sheet.close()
    }

    parent: Overlay.overlay
    padding: 0
    width: Math.max(520, Math.min(560, (parent ? parent.width : 560) - 32))
    height: Math.max(560, Math.min(600, (parent ? parent.height : 600) - 32))
    onClosed: sheet.dismissed()
    fill: TKPalette.background

    readonly property color tileTint: Theme.contrastingTint(form.tint === null || form.tint === undefined ? "" : form.tint,
                                                             TKPalette.textSecondary, Theme.dark)

    contentItem: Item {
        SheetHeader {
            id: header
            width: parent.width
            title: qsTr("Edit Scene")
            leadingText: qsTr("Cancel")
            onLeadingClicked: sheet.close()
            trailing: KitButton {
                objectName: "saveSceneButton"
                text: qsTr("Save")
                textColor: TKPalette.accent
                font.weight: Font.DemiBold
                enabled: form.canSave
                opacity: enabled ? 1 : 0.45
                onClicked: form.save()
            }
        }
        SceneFormFields {
            id: formFields
            fieldPrefix: "editScene"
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
        ToastHost {
            anchors.fill: parent
            toastState: form.toast
        }
    }

    KitSheet {
        closesOnClickBeside: true
        parent: Overlay.overlay
        padding: 0
        visible: sheet.showingIconPicker
        onClosed: sheet.showingIconPicker = false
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
