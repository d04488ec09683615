import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Settings

// The scene settings sheet over the window, for a presenter: shown while `shown`, for `sceneId`.
// Closing it in any way saves an unsaved edit, and an unsaved design asks first; `dismissed` tells
// the presenter it closed, `archived` that the scene went to the archive.
KitSheet {
    id: root
    radius: 16
    fill: TKPalette.secondaryBackground
    edge: TKPalette.border
    objectName: "sceneSettingsPopup"
    property string sceneId
    property bool shown: false
    property int tileStyle: 0
    signal dismissed()
    signal archived()
    signal tileStylePicked(int style)
    property SceneSettingsModel sheet: null
    // The section the next opening starts on ("" for the sheet's own first one), and the one shown.
    property string startSection
    readonly property string section: root.sheet ? root.sheet.frame.section : ""

    parent: Overlay.overlay
    // A margin of 24 around it; a window too small for that and the sheet's least size is filled.
    width: parent ? (parent.width - 48 < 520 ? parent.width : Math.min(960, parent.width - 48)) : 900
    height: parent ? (parent.height - 48 < 560 ? parent.height : Math.min(720, parent.height - 48)) : 640
    padding: 0
    // Escape goes through the sheet, which saves first; an unsaved design keeps the sheet open
    // until its question is answered.
    readonly property bool designDirty: designQuestion.dirty
    closePolicy: root.designDirty ? Popup.NoAutoClose : Popup.CloseOnPressOutside

    function present() {
        if (root.sheet === null && SettingsPages.available && root.sceneId.length > 0)
            root.sheet = SettingsPages.makeSceneSettings(root, root.sceneId);
        if (root.sheet && root.startSection.length > 0)
            root.sheet.frame.section = root.startSection;
        root.startSection = "";
        if (root.sheet)
            root.open();
        else
            root.dismissed();
    }
    onShownChanged: root.shown ? root.present() : root.close()
    Component.onCompleted: if (root.shown) root.present()
    // What a close does with the sheet: an unsaved edit is saved and the sheet let go. A sheet
    // that goes with its page (the scene went, a sign-out) takes the same path.
    function finish() {
        const old = root.sheet;
        if (!old)
            return;
        old.saveIfChanged();
        root.sheet = null;
        SettingsPages.release(old);
    }
    Component.onDestruction: root.finish()
    onClosed: {
        root.finish();
        root.dismissed();
    }
    Connections {
        target: root.sheet
        function onCloseRequested() { designQuestion.closeSheet() }
        function onArchived() { root.archived() }
    }
    DesignCloseQuestion {
        id: designQuestion
        sheet: root
        design: root.sheet ? root.sheet.design : null
    }

    contentItem: Item {
        clip: true
        Loader {
            anchors.fill: parent
            active: root.sheet !== null
            sourceComponent: SceneSettingsSheet {
                sheet: root.sheet
                tileStyle: root.tileStyle
                onTileStylePicked: style => root.tileStylePicked(style)
            }
        }
        ChromeCircle {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 12
            ChromeButton {
                objectName: "closeSceneSettings"
                symbol: "xmark"
                Accessible.name: qsTr("Close")
                onClicked: root.sheet ? root.sheet.closeAfterSaving() : root.close()
            }
        }
    }
}
