import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// One cell at several sizes: the left column without the world's flag, the right with it.
Rectangle {
    id: board
    property widgetAsset asset
    color: TKPalette.background

    readonly property var sizes: [
        {name: "Row", size: WidgetSize.Row, height: 70},
        {name: "Small", size: WidgetSize.Small, height: 200},
        {name: "Medium", size: WidgetSize.Medium, height: 300},
        {name: "Large", size: WidgetSize.Large, height: 360},
    ]

    Row {
        x: 20
        y: 16
        spacing: 20
        Repeater {
            model: [false, true]
            Column {
                id: column
                required property bool modelData
                spacing: 12
                Text {
                    text: column.modelData ? "Drawn by the list module" : "Drawn by the application's list view"
                    color: TKPalette.textSecondary
                    font.pixelSize: 13
                    font.family: Theme.fontFamily
                }
                Repeater {
                    model: board.sizes
                    Column {
                        required property var modelData
                        spacing: 4
                        Text {
                            text: modelData.name
                            color: TKPalette.textTertiary
                            font.pixelSize: 11
                            font.family: Theme.fontFamily
                        }
                        Rectangle {
                            width: 420
                            height: modelData.height
                            radius: 12
                            color: TKPalette.surface
                            border.color: TKPalette.border
                            clip: true
                            AssetWidgetRenderer {
                                anchors.fill: parent
                                anchors.margins: 1
                                asset: board.asset
                                size: modelData.size
                                worldFlags: ({panewrightListRenderer: column.modelData})
                                selectItem: function (item) {}
                                itemAction: function (item, action) {}
                                quickAddTodo: function (asset, text) {}
                            }
                        }
                    }
                }
            }
        }
    }
}
