import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// One widget view at every size a grid tile gives it, each in a tile-like card with its name.
Rectangle {
    id: root
    required property var payload
    required property string view
    required property var frames // [{ name, size, width, height, blocks }]
    property string assetType
    property bool fullContent: false
    color: TKPalette.background

    Flow {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16
        Repeater {
            model: root.frames
            delegate: Column {
                id: cell
                required property var modelData
                spacing: 4
                Text {
                    text: cell.modelData.name
                    color: TKPalette.textTertiary
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                }
                Rectangle {
                    width: cell.modelData.width + 8
                    height: cell.modelData.height + 8
                    radius: 12
                    color: TKPalette.secondaryBackground
                    border.color: TKPalette.border
                    Loader {
                        id: loader
                        x: 4
                        y: 4
                        width: cell.modelData.width
                        height: cell.modelData.height
                        Component.onCompleted: {
                            const inputs = { payload: root.payload };
                            // The console view fits its height and takes no size class.
                            if (root.view !== "ConsoleWidgetView")
                                inputs.size = cell.modelData.size;
                            if (root.view === "DocumentWidgetView") {
                                inputs.assetType = root.assetType;
                                inputs.maxVisibleBlocks = cell.modelData.blocks;
                            }
                            if (root.fullContent)
                                inputs.fullContent = true;
                            loader.setSource("qrc:/qt/qml/Tarvik/Widgets/" + root.view + ".qml", inputs);
                        }
                    }
                }
            }
        }
    }
}
