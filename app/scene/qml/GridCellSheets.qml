import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Cells
import Tarvik.Scene

// The cell sheets a tile's menu opens (About this cell, Version History, Share…, Edit Code), from
// the section's contexts, drawn by the cells' own sheets.
CellSheetPopup {
    id: root
    required property AssetGridSectionModel section
    readonly property int kind: root.section.cellFactsContext ? AssetGridSectionModel.CellFacts
                                : root.section.versionTimelineContext ? AssetGridSectionModel.VersionTimeline
                                : root.section.cellShareContext ? AssetGridSectionModel.CellShare
                                : root.section.codeViewerContext ? AssetGridSectionModel.CodeViewer : -1
    readonly property var context: root.kind === AssetGridSectionModel.CellFacts ? root.section.cellFactsContext
                                   : root.kind === AssetGridSectionModel.VersionTimeline ? root.section.versionTimelineContext
                                   : root.kind === AssetGridSectionModel.CellShare ? root.section.cellShareContext
                                   : root.kind === AssetGridSectionModel.CodeViewer ? root.section.codeViewerContext : null

    sheet: root.kind === AssetGridSectionModel.CellFacts ? "facts"
           : root.kind === AssetGridSectionModel.VersionTimeline ? "history"
           : root.kind === AssetGridSectionModel.CellShare ? "share"
           : root.kind === AssetGridSectionModel.CodeViewer ? "code" : ""
    asset: root.context ? root.context.asset : null
    sceneId: root.context ? root.context.sceneId : root.section.sceneId
    onDismissed: if (root.kind >= 0) root.section.closeSheet(root.kind)
}
