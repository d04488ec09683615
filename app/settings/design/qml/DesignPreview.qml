import QtQuick
import Tarvik.Kit
import Tarvik.Settings

// The live preview: the server's pages in the brand, as a grid of tiles, one opened page or the
// cards of shared links; the theme follows the appearance when the preview comes on screen.
Column {
    id: root
    required property DesignPreviewModel preview
    readonly property real columnWidth: Math.min(420, width)
    spacing: 12
    Component.onCompleted: root.preview.appear(Theme.dark)

    Item {
        width: root.columnWidth
        height: Math.max(modePicker.implicitHeight, themePicker.implicitHeight)
        DesignSegmented {
            id: modePicker
            objectName: "previewMode"
            anchors.left: parent.left
            items: [{ id: "grid", name: qsTr("Grid") }, { id: "opened", name: qsTr("Opened") }, { id: "link", name: qsTr("Link") }]
            selection: root.preview.mode
            onPicked: id => root.preview.mode = id
        }
        DesignSegmented {
            id: themePicker
            objectName: "previewTheme"
            anchors.right: parent.right
            items: [{ id: "light", name: qsTr("Light") }, { id: "dark", name: qsTr("Dark") }]
            selection: root.preview.theme
            onPicked: id => root.preview.theme = id
        }
    }

    Loader {
        width: root.columnWidth
        sourceComponent: root.preview.mode === "opened" ? opened : root.preview.mode === "link" ? links : grid
    }

    Component {
        id: opened
        PreviewTile {
            objectName: "openedPreview"
            width: root.columnWidth
            height: 620
            preview: root.preview
            interactive: true
            address: { root.preview.revision; root.preview.theme; return root.preview.exampleAddress("review", false) }
        }
    }

    Component {
        id: grid
        Item {
            id: gridArea
            width: root.columnWidth
            height: 909.44
            readonly property real s: root.preview.scaleFor(width)
            readonly property real w: 358 * s
            readonly property real half: (w - 8) / 2
            function address(kind) { root.preview.revision; root.preview.theme; return root.preview.exampleAddress(kind, true) }
            Column {
                objectName: "previewGrid"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                PreviewTile { objectName: "tileReview"; width: gridArea.w; height: 408 * gridArea.s; preview: root.preview; address: gridArea.address("review") }
                PreviewTile { objectName: "tileList"; width: gridArea.w; height: 200 * gridArea.s; preview: root.preview; address: gridArea.address("list") }
                Row {
                    spacing: 8
                    PreviewTile { objectName: "tileFigure"; width: gridArea.half; height: 200 * gridArea.s; preview: root.preview; address: gridArea.address("figure") }
                    PreviewTile { objectName: "tileLine"; width: gridArea.half; height: 200 * gridArea.s; preview: root.preview; address: gridArea.address("line") }
                }
                PreviewTile { objectName: "tileShortList"; width: gridArea.w; height: 96 * gridArea.s; preview: root.preview; address: gridArea.address("list") }
            }
        }
    }

    Component {
        id: links
        Column {
            width: root.columnWidth
            spacing: 18
            Repeater {
                model: [
                    { key: "cell", title: qsTr("A shared cell"), items: [{ id: "closer", name: qsTr("Closer") }, { id: "signature", name: qsTr("Whole tile") }] },
                    { key: "scene", title: qsTr("A shared scene"), items: [{ id: "board", name: qsTr("Board") }, { id: "fan", name: qsTr("Fan") }] }
                ]
                delegate: Column {
                    id: section
                    required property var modelData
                    width: root.columnWidth
                    spacing: 8
                    Item {
                        width: parent.width
                        height: Math.max(title.implicitHeight, stylePicker.implicitHeight)
                        Text {
                            id: title
                            anchors.verticalCenter: parent.verticalCenter
                            text: section.modelData.title
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: TKPalette.textSecondary
                        }
                        DesignSegmented {
                            id: stylePicker
                            objectName: "linkStyle-" + section.modelData.key
                            anchors.right: parent.right
                            visible: root.preview.editable
                            items: section.modelData.items
                            selection: section.modelData.key === "cell" ? root.preview.cellStyle : root.preview.sceneStyle
                            onPicked: id => root.preview.pickLinkStyle(section.modelData.key, id)
                        }
                    }
                    Item {
                        id: card
                        width: parent.width
                        height: width * 630 / 1200
                        clip: true
                        PreviewTile {
                            objectName: "linkCard-" + section.modelData.key
                            width: 1200
                            height: 630
                            // The card's corners on screen, at the scale it is drawn at.
                            radius: 10 * 1200 / Math.max(1, card.width)
                            preview: root.preview
                            address: { root.preview.revision; return root.preview.linkAddress(section.modelData.key) }
                            transform: Scale { origin.x: 0; origin.y: 0; xScale: card.width / 1200; yScale: card.width / 1200 }
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 10
                            color: "transparent"
                            border.width: 1
                            border.color: TKPalette.border
                        }
                    }
                }
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("Or ask the agent for a view in this world that draws every link's preview.")
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: TKPalette.textTertiary
            }
        }
    }
}
