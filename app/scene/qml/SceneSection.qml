import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Scene

// One grid section of the page: the background of its layer, the drop target that moves a cell
// onto the section's layer, and the grid's own section (schedules, jobs strips, heading, tiles
// and the loading placeholders).
Item {
    id: root
    required property ScenePageModel page
    required property AssetGridSectionModel section
    required property string key
    required property string kind
    required property string layerKind
    required property bool acceptsDrop
    required property string dropLayer
    // The page's scroll view: the grid makes tiles only near its visible part.
    property Flickable scrollArea: null

    implicitHeight: grid.implicitHeight + (root.kind === "layer" ? 16 : 0)

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        visible: root.layerKind === "personal" || root.layerKind === "public"
        radius: 14
        color: Theme.withAlpha(TKPalette.secondaryBackground, root.layerKind === "personal" ? 0.55 : 0.3)
        clip: true
        DiagonalStripes {
            anchors.fill: parent
            visible: root.layerKind === "personal"
            spacing: 16
            lineOpacity: 0.04
        }
    }

    // A cell dragged here from another section moves to this section's layer; a drop on a tile of
    // its own grid is the grid's reorder. The id comes with the drag's source (a cell's ghost),
    // or as text from a drag that carries mime data.
    DropArea {
        anchors.fill: parent
        enabled: root.acceptsDrop
        keys: ["application/x-tarvik-cell", "text/plain"]
        onDropped: drop => {
            const fromGhost = drop.source && drop.source.cellId !== undefined ? drop.source.cellId : "";
            const id = fromGhost.length > 0 ? fromGhost : (drop.hasText ? drop.text : "");
            if (id.length === 0)
                return;
            drop.accept(Qt.MoveAction);
            root.page.dropCell(id, root.dropLayer);
        }
    }

    AssetGridSection {
        id: grid
        y: root.kind === "layer" ? 8 : 0
        width: parent.width
        section: root.section
        scrollArea: root.scrollArea
    }
}
