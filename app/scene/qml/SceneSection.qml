import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Scene

// One grid section of the page: its heading, the background of its layer, and its cells. Until the
// grid's own section is in place the cells show as plain tiles with their names; while the section
// loads and has no cell yet, it shows placeholder tiles.
Item {
    id: root
    required property ScenePageModel page
    required property string key
    required property string title
    required property string kind
    required property string layerKind
    required property bool isLoading
    required property string loadingStyle
    required property var cellIds
    required property var cellNames
    required property bool showsAnchors
    required property bool acceptsDrop
    required property string dropLayer

    readonly property bool loadingPlaceholders: root.isLoading && root.cellIds.length === 0
    implicitHeight: column.implicitHeight + (root.kind === "layer" ? 16 : 0)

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

    // A cell dragged here (its id as text) moves to this section's layer.
    DropArea {
        anchors.fill: parent
        enabled: root.acceptsDrop
        keys: ["text/plain"]
        onDropped: drop => {
            if (!drop.hasText)
                return;
            drop.accept();
            root.page.dropCell(drop.text, root.dropLayer);
        }
    }

    Column {
        id: column
        y: root.kind === "layer" ? 8 : 0
        width: parent.width
        spacing: 10

        Label {
            x: 16
            width: parent.width - 32
            visible: root.title.length > 0
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: TKPalette.textSecondary
        }

        Flow {
            x: 16
            width: parent.width - 32
            spacing: 8
            Repeater {
                model: root.loadingPlaceholders ? (root.loadingStyle === "jobs" ? 3 : 4) : 0
                delegate: Rectangle {
                    required property int index
                    width: root.loadingStyle === "jobs" ? 220 : 160
                    height: root.loadingStyle === "jobs" ? 64 : 96
                    radius: 12
                    color: TKPalette.secondaryBackground
                    opacity: 0.7 - index * 0.12
                }
            }
            Repeater {
                model: root.loadingPlaceholders ? 0 : root.cellIds.length
                delegate: SceneTile {
                    required property int index
                    page: root.page
                    assetId: root.cellIds[index]
                    name: root.cellNames[index]
                    job: root.kind === "jobs"
                    selectable: root.showsAnchors
                }
            }
        }
    }
}
