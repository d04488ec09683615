import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// Cells drawn by the renderer alone, each on a tile-sized card.
Rectangle {
    id: root
    required property var cells // [widgetAsset]
    property bool reconnectable: true
    color: TKPalette.background

    Flow {
        x: 16
        y: 16
        width: root.width - 32
        spacing: 12
        Repeater {
            model: root.cells
            delegate: Rectangle {
                required property var modelData
                width: 340
                height: 220
                radius: 12
                color: TKPalette.secondaryBackground
                clip: true
                AssetWidgetRenderer {
                    x: 4
                    y: 4
                    width: parent.width - 8
                    asset: parent.modelData
                    reconnect: root.reconnectable ? function (a) { } : null
                }
            }
        }
    }
}
