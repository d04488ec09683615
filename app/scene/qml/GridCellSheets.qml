import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Cells
import Tarvik.Scene

// The cell sheets a tile's menu opens (About this cell, Version History, Share…, Edit Code), from
// the section's contexts; their screens come later, so each shows a card that says so.
Popup {
    id: root
    required property AssetGridSectionModel section
    readonly property int sheet: root.section.cellFactsContext ? AssetGridSectionModel.CellFacts
                                 : root.section.versionTimelineContext ? AssetGridSectionModel.VersionTimeline
                                 : root.section.cellShareContext ? AssetGridSectionModel.CellShare
                                 : root.section.codeViewerContext ? AssetGridSectionModel.CodeViewer : -1

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    width: Math.min(root.sheet === AssetGridSectionModel.CellFacts ? 420 : 520, parent ? parent.width - 32 : 520)
    height: Math.min(root.sheet === AssetGridSectionModel.CellFacts ? 360 : 560, parent ? parent.height - 32 : 560)
    visible: root.sheet >= 0
    onClosed: if (root.sheet >= 0) root.section.closeSheet(root.sheet)
    background: Rectangle {
        radius: 16
        color: TKPalette.background
        border.color: TKPalette.border
    }
    contentItem: Item {
        objectName: "gridCellSheet"
        DetailPlaceholderCard {
            anchors.fill: parent
            title: root.sheet === AssetGridSectionModel.CellFacts ? qsTr("About this cell")
                 : root.sheet === AssetGridSectionModel.VersionTimeline ? qsTr("Version History")
                 : root.sheet === AssetGridSectionModel.CellShare ? qsTr("Share")
                 : qsTr("Edit Code")
            message: qsTr("This part of Tarvik isn't available on this computer yet.")
        }
        ChromeButton {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 12
            symbol: "xmark"
            text: qsTr("Close")
            onClicked: root.close()
        }
    }
}
