import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Cells

// One of a cell's sheets as its popup shows it, over a dimmed page: `kind` is "history", "facts",
// "share" or "code", `sheetModel` its view model.
Rectangle {
    id: root
    required property string kind
    required property QtObject sheetModel
    color: Qt.darker(TKPalette.secondaryBackground, 1.25)

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(root.kind === "code" ? 880 : root.kind === "facts" ? 460 : 560, root.width - 48)
        height: Math.min(root.kind === "code" ? 720 : root.kind === "facts" ? 540 : 640, root.height - 48)
        radius: 16
        color: TKPalette.background
        border.color: TKPalette.border
        clip: true
        Loader {
            anchors.fill: parent
            sourceComponent: root.kind === "history" ? history : root.kind === "facts" ? facts
                           : root.kind === "share" ? share : code
        }
    }
    Component { id: history; CellTimelineSheet { model: root.sheetModel } }
    Component { id: facts; CellFactsSheet { model: root.sheetModel } }
    Component { id: share; CellShareSheet { model: root.sheetModel } }
    Component { id: code; WidgetCodeViewerSheet { model: root.sheetModel } }
}
