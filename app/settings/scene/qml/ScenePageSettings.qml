import QtQuick
import Tarvik.Settings

// The scene page's settings sheet: shown while the page presents "settings"; archiving steps the
// page back, and the tile style is the page's.
Item {
    id: root
    // The scene page's model (presentedSheet, sceneId, iconTileStyle, dismissSheet, settingsArchived).
    property QtObject page: null
    SceneSettingsPopup {
        sceneId: root.page ? root.page.sceneId : ""
        shown: root.page !== null && root.page.presentedSheet === "settings"
        tileStyle: root.page ? root.page.iconTileStyle : 0
        onTileStylePicked: style => { if (root.page) root.page.iconTileStyle = style }
        onDismissed: if (root.page && root.page.presentedSheet === "settings") root.page.dismissSheet()
        onArchived: if (root.page) root.page.settingsArchived()
    }
}
