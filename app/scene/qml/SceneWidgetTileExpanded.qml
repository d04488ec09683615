import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Scene

// A linked scene larger than an icon: a card with its icon, name and chevron, its description and,
// for a key-value payload, a row of its figures.
AbstractButton {
    id: tile
    property widgetAsset asset
    required property tileCellLook look
    readonly property color tint: Theme.hexColor(look.tint)

    Accessible.name: tile.asset.name

    contentItem: ColumnLayout {
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Rectangle {
                Layout.preferredWidth: 30
                Layout.preferredHeight: 30
                radius: 8
                color: Theme.withAlpha(tile.tint, 0.12 * tile.tint.a)
                SymbolIcon {
                    anchors.centerIn: parent
                    name: tile.look.sceneSymbol
                    size: 13
                    font.weight: Font.Medium
                    color: tile.tint
                }
            }
            Text {
                Layout.fillWidth: true
                text: tile.asset.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: TKPalette.textPrimary
            }
            SymbolIcon {
                name: "chevron.right"
                size: 11
                font.weight: Font.DemiBold
                color: TKPalette.textTertiary
            }
        }
        Text {
            visible: tile.look.sceneDescription !== null && tile.look.sceneDescription !== undefined
            Layout.fillWidth: true
            text: tile.look.sceneDescription ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: TKPalette.textSecondary
        }
        Item { Layout.fillHeight: true }
        Row {
            visible: tile.look.sceneMetrics.length > 0
            Layout.fillWidth: true
            spacing: 16
            clip: true
            Repeater {
                visible: false // draws nothing; its delegates are its parent's children
                model: tile.look.sceneMetrics
                delegate: Column {
                    required property var modelData
                    spacing: 2
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: parent.modelData.value
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: TKPalette.textPrimary
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: parent.modelData.key
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.weight: Font.Medium
                        color: TKPalette.textTertiary
                    }
                }
            }
        }
    }
    padding: 12
    background: Rectangle {
        radius: 12
        color: TKPalette.secondaryBackground
        border.width: tile.visualFocus ? 1 : 0
        border.color: TKPalette.accent
    }
}
