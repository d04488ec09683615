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
    // The tile being dragged on the page, shared by its sections.
    property PageTileDrag tileDrag: null

    implicitHeight: grid.implicitHeight + (root.kind === "layer" ? 16 : 0)

    // A public layer's background.
    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        visible: root.layerKind === "public"
        radius: 14
        color: Theme.withAlpha(TKPalette.secondaryBackground, 0.3)
    }
    // A personal layer's: the stripes fill it under their lines in one pass (a page step repaints
    // the whole window, and each layer over all of it costs a blend of every pixel), except for its
    // rounded ends, the top and the bottom of a rounded rectangle of their own.
    Item {
        id: personalBackground
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        visible: root.layerKind === "personal"
        readonly property color tint: Theme.withAlpha(TKPalette.secondaryBackground, 0.55)
        readonly property int end: Math.floor(Math.min(14, width / 2, height / 2))
        Item {
            width: parent.width
            height: personalBackground.end
            clip: true
            Rectangle {
                width: parent.width
                height: 2 * personalBackground.end
                radius: 14
                color: personalBackground.tint
            }
        }
        Item {
            y: parent.height - personalBackground.end
            width: parent.width
            height: personalBackground.end
            clip: true
            Rectangle {
                y: -personalBackground.end
                width: parent.width
                height: 2 * personalBackground.end
                radius: 14
                color: personalBackground.tint
            }
        }
        DiagonalStripes {
            anchors.fill: parent
            spacing: 16
            lineOpacity: 0.04
            fill: personalBackground.tint
            fillMargin: personalBackground.end
        }
    }

    // A cell dragged here from another section moves to this section's layer, dropped beside the
    // tiles or on one of them; a drop on a tile of its own grid is the grid's reorder. The id comes
    // with the drag's source (a cell's ghost), or as text from a drag that carries mime data.
    function takeCell(drop) {
        if (!root.acceptsDrop)
            return;
        const fromGhost = drop.source && drop.source.cellId !== undefined ? drop.source.cellId : "";
        const id = fromGhost.length > 0 ? fromGhost : (drop.hasText ? drop.text : "");
        if (id.length === 0)
            return;
        drop.accept(Qt.MoveAction);
        root.page.dropCell(id, root.dropLayer);
    }
    DropArea {
        anchors.fill: parent
        enabled: root.acceptsDrop
        keys: ["application/x-tarvik-cell", "text/plain"]
        onDropped: drop => root.takeCell(drop)
    }

    AssetGridSection {
        id: grid
        y: root.kind === "layer" ? 8 : 0
        width: parent.width
        section: root.section
        scrollArea: root.scrollArea
        tileDrag: root.tileDrag
        onTileDroppedFromElsewhere: drop => root.takeCell(drop)
    }
}
