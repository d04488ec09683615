import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Cells

// Presents one of a cell's sheets inside the window: "facts", "history", "share" or "code" for
// `asset` (a widgetAsset; none with "history" is the whole scene's history) of `sceneId`. Each
// presentation builds its sheet afresh; closing it (Done, Escape, a tap outside) says `dismissed`.
KitSheet {
    id: root
    radius: 16
    fill: TKPalette.background
    edge: TKPalette.border
    closesOnClickBeside: true
    property string sheet
    property var asset: null
    property string sceneId
    signal dismissed()

    readonly property size wanted: root.sheet === "facts" ? Qt.size(460, 540)
                                   : root.sheet === "code" ? Qt.size(880, 720) : Qt.size(560, 640)
    readonly property size least: root.sheet === "facts" ? Qt.size(420, 360)
                                  : root.sheet === "code" ? Qt.size(600, 500) : Qt.size(520, 560)
    readonly property bool hasAsset: root.asset !== null && root.asset !== undefined && root.asset.valid === true
    parent: Overlay.overlay
    padding: 0
    width: parent ? Math.min(Math.max(root.least.width, Math.min(root.wanted.width, parent.width - 48)), parent.width - 16) : root.wanted.width
    height: parent ? Math.min(Math.max(root.least.height, Math.min(root.wanted.height, parent.height - 48)), parent.height - 16) : root.wanted.height
    // Opened and closed by `sheet` (a binding on `visible` would not survive Escape).
    onSheetChanged: root.sheet.length > 0 ? root.open() : root.close()
    Component.onCompleted: if (root.sheet.length > 0) root.open()
    onClosed: if (root.sheet.length > 0) root.dismissed()
    contentItem: Item {
        objectName: "cellSheet-" + root.sheet
        clip: true
        Loader {
            id: loader
            anchors.fill: parent
            active: root.opened && root.sheet.length > 0
            sourceComponent: root.sheet === "facts" ? facts : root.sheet === "history" ? history
                           : root.sheet === "share" ? share : root.sheet === "code" ? code : null
        }
    }

    Component {
        id: facts
        CellFactsSheet {
            id: s
            model: CellSheets.makeFactsSheet(s, root.sceneId, root.asset)
            onDone: root.close()
        }
    }
    Component {
        id: history
        CellTimelineSheet {
            id: s
            model: CellSheets.makeTimelineSheet(s, root.sceneId, root.hasAsset ? root.asset.id : "",
                                                root.hasAsset ? root.asset.name : "")
            onDone: root.close()
        }
    }
    Component {
        id: share
        CellShareSheet {
            id: s
            model: CellSheets.makeShareSheet(s, root.sceneId, root.asset)
            onDone: root.close()
        }
    }
    Component {
        id: code
        WidgetCodeViewerSheet {
            id: s
            model: CellSheets.makeCodeSheet(s, root.sceneId, root.asset)
            onDone: root.close()
        }
    }
}
