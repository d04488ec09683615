import QtQuick
import Tarvik.Cells
import Tarvik.Scene

// The widget edit sheet of a cell whose type declares configuration fields: the configuration
// editor (SceneWidgetConfigEditor), whose Save updates the cell in its scene. It is made only while
// it shows; closing it ends the page's edit sheet.
Loader {
    id: root
    required property ScenePageModel page
    readonly property var cell: root.page.editingAsset
    readonly property bool configuring: root.page.presentedSheet === "widgetEdit" && root.cell !== undefined
                                        && root.cell !== null && CellSheets.widgetEditContent(root.cell) === "configuration"
    onConfiguringChanged: {
        if (root.configuring)
            root.setSource("SceneWidgetConfigEditor.qml", {page: root.page, cell: root.cell})
        else
            root.source = ""
    }
}
