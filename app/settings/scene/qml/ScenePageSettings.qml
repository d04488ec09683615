import QtQuick
import Tarvik.Settings

// The scene page's settings sheet: shown while the page presents "settings"; archiving steps the
// page back, and the tile style is the page's. A page that goes while its sheet is open (the window
// changed layout) leaves the sheet, on its section, to the new page of the same scene.
Item {
    id: root
    // The scene page's model (presentedSheet, sceneId, iconTileStyle, dismissSheet, settingsArchived).
    property QtObject page: null
    readonly property string sceneId: root.page ? root.page.sceneId : ""
    property bool open: false
    property bool going: false
    property string openSceneId
    function takeOver() {
        if (root.going || !root.page)
            return;
        const section = SettingsPages.takeSceneSettingsOpen(root.sceneId);
        if (section.length === 0)
            return;
        if (popup.sheet)
            popup.sheet.frame.section = section;
        else
            popup.startSection = section;
        root.page.showSceneSettings();
    }
    onSceneIdChanged: root.takeOver()
    Connections {
        target: SettingsPages
        function onSceneSettingsLeftOpen(id) { if (id === root.sceneId) root.takeOver() }
    }
    Component.onDestruction: {
        root.going = true;
        if (root.open)
            SettingsPages.leaveSceneSettingsOpen(root.openSceneId, popup.section);
    }
    SceneSettingsPopup {
        id: popup
        sceneId: root.sceneId
        shown: root.page !== null && root.page.presentedSheet === "settings"
        tileStyle: root.page ? root.page.iconTileStyle : 0
        onOpened: { root.open = true; root.openSceneId = sceneId }
        onClosed: root.open = false
        onTileStylePicked: style => { if (root.page) root.page.iconTileStyle = style }
        onDismissed: if (root.page && root.page.presentedSheet === "settings") root.page.dismissSheet()
        onArchived: if (root.page) root.page.settingsArchived()
    }
}
