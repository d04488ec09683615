import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Settings

// The world settings over the window, for a presenter: shown while `shown`, for `worldId`. Closing
// it saves an uncommitted name or description, and an unsaved design asks first; `dismissed` tells
// the presenter it closed, `archived` that the world went to the archive, `saved` that its name was
// saved.
KitSheet {
    id: root
    objectName: "worldSettingsPopup"
    property string worldId
    property bool shown: false
    signal dismissed()
    signal archived()
    signal saved()
    property OrganizationSettingsModel sheet: null

    parent: Overlay.overlay
    width: parent ? Math.max(520, Math.min(960, parent.width - 48)) : 900
    height: parent ? Math.max(560, Math.min(720, parent.height - 48)) : 640
    padding: 0
    // An unsaved design keeps the sheet open until its question is answered.
    readonly property bool designDirty: designQuestion.dirty
    closesOnEscape: !root.designDirty
    closesOnClickBeside: !root.designDirty
    function requestClose() { designQuestion.closeSheet() }
    radius: 16
    fill: TKPalette.secondaryBackground

    function present() {
        if (root.sheet === null && WorldSheets.available && root.worldId.length > 0)
            root.sheet = WorldSheets.makeWorldSettings(root, root.worldId);
        if (root.sheet)
            root.open();
        else
            root.dismissed();
    }
    // On the next turn: the presenter may set `worldId` just after `shown`.
    onShownChanged: root.shown ? Qt.callLater(root.presentIfShown) : root.close()
    function presentIfShown() {
        if (root.shown && !root.visible)
            root.present()
    }
    Component.onCompleted: if (root.shown) root.present()
    // What a close does with the page: an uncommitted name or description is saved, and the page
    // is let go once its saves have run. A sheet that goes with its presenter (the sidebar went)
    // takes the same path.
    function finish() {
        const old = root.sheet;
        if (!old)
            return;
        old.disappear();
        root.sheet = null;
        WorldSheets.release(old);
    }
    Component.onDestruction: root.finish()
    onClosed: {
        root.finish();
        root.dismissed();
    }
    Connections {
        target: root.sheet
        function onArchived() { root.close(); root.archived(); }
        function onSaved() { root.saved() }
    }
    DesignCloseQuestion {
        id: designQuestion
        sheet: root
        design: root.sheet ? root.sheet.design : null
    }

    contentItem: Item {
        clip: true
        // Escape with an unsaved design asks as the close button does.
        Shortcut {
            sequences: [StandardKey.Cancel]
            enabled: root.opened && root.designDirty && !designQuestion.visible
            onActivated: designQuestion.ask()
        }
        Loader {
            anchors.fill: parent
            active: root.sheet !== null
            sourceComponent: OrganizationSettingsSheet {
                sheet: root.sheet
            }
        }
        ChromeCircle {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 12
            ChromeButton {
                objectName: "closeWorldSettings"
                symbol: "xmark"
                Accessible.name: qsTr("Close")
                onClicked: root.requestClose()
            }
        }
    }
}
