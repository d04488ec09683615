import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// One payload drawn by its kind's view at every widget size, each in a tile of the grid's size
// (130-point columns, 96-point rows, 8-point gaps).
Rectangle {
    id: root
    required property string kind
    required property string payloadJson
    property string fixtureState: "typical"
    readonly property var payload: WidgetPayloads.fromJson(root.payloadJson)

    color: TKPalette.background

    function tileWidth(cols) { return cols * 130 + (cols - 1) * 8 }
    function tileHeight(rows) { return rows * 96 + (rows - 1) * 8 }

    component Tile: Column {
        id: tile
        required property int size
        required property int cols
        required property int rows
        spacing: 4
        Text {
            text: ["icon", "row", "small", "medium", "large", "xlarge"][tile.size]
            font.family: WidgetStyle.family
            font.pixelSize: 11
            color: TKPalette.textTertiary
        }
        Rectangle {
            width: root.tileWidth(tile.cols)
            height: root.tileHeight(tile.rows)
            radius: 12
            color: TKPalette.secondaryBackground
            border.width: 1
            border.color: Theme.withAlpha(TKPalette.border, 0.6)
            clip: true
            WidgetView {
                anchors.fill: parent
                kind: root.kind
                payload: root.payload
                size: tile.size
                // The tile's row capacities, as the grid hands them down.
                maxVisibleListItems: KitRules.tileRowCapacity(tile.size !== WidgetSize.Small, height)
                maxVisibleTableRows: KitRules.tileListRowCapacity(tile.size === WidgetSize.Small, height)
                maxVisiblePlanSteps: KitRules.tileRowCapacity(false, height - 8)
                todo: root.fixtureState === "typical" || root.fixtureState === "empty"
            }
        }
    }

    Column {
        x: 16
        y: 12
        spacing: 10
        Row {
            spacing: 8
            Tile { size: WidgetSize.Icon; cols: 1; rows: 1 }
            Tile { size: WidgetSize.Row; cols: 4; rows: 1 }
            Tile { size: WidgetSize.Small; cols: 2; rows: 2 }
        }
        Row {
            spacing: 8
            Tile { size: WidgetSize.Medium; cols: 4; rows: 2 }
            Tile { size: WidgetSize.Large; cols: 4; rows: 4 }
        }
        Tile { size: WidgetSize.Xlarge; cols: 8; rows: 4 }
    }
}
