import QtQuick
import Tarvik.Cells
import Tarvik.Providers
import Tarvik.Scene

// The configuration editor of the page's edited cell (SceneWidgetConfigSheet makes it).
AssetConfigView {
    required property ScenePageModel page
    required property var cell
    objectName: "widgetConfigSheet"
    assetId: cell.id
    configFields: CellSheets.widgetConfigFields(cell)
    orgId: page.worldId
    sceneId: page.sceneId
    shown: true
    onDismissed: if (page.presentedSheet === "widgetEdit") page.dismissSheet()
}
