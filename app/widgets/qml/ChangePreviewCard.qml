import QtQuick
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Widgets

// A mirrored change between two branches: the branch line, the line counts, an excerpt of its
// description and its labels, each part only when its data is there.
Item {
    id: root
    property alias asset: card.asset

    PreviewCardModel {
        id: card
    }

    implicitHeight: column.implicitHeight + 24

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: root.width - 24
        spacing: 8

        RowLayout {
            visible: card.hasBranchLine
            Layout.fillWidth: true
            spacing: 4
            SymbolIcon {
                name: "arrow.triangle.branch"
                size: 11
                color: TKPalette.textTertiary
            }
            Text {
                Layout.fillWidth: true
                text: card.branchLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.monospaceFamily
                font.pixelSize: 13
                color: TKPalette.textTertiary
            }
        }

        RowLayout {
            visible: card.hasCounts
            spacing: 12
            Text {
                text: card.additions
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
                color: TKPalette.success
            }
            Text {
                text: card.deletions
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
                color: TKPalette.error
            }
            Text {
                visible: card.hasChangedFiles
                text: card.changedFiles
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.Medium
                color: TKPalette.textTertiary
            }
        }

        Text {
            visible: card.hasBodyPreview
            Layout.fillWidth: true
            text: card.bodyPreview
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: TKPalette.textSecondary
        }

        // Lines break like words in a paragraph; a chip wider than the card keeps its own line.
        Flow {
            visible: chipRows.shownCount > 0
            Layout.fillWidth: true
            spacing: 4
            Repeater {
                visible: false // draws nothing; its delegates are its parent's children
                id: chips
                model: WidgetRows { id: chipRows; valuesOf: card; valuesProperty: "labels"; keepsSpares: true }
                delegate: Rectangle {
                    // A label is `var`, read as it is stored: a `string` is made a new script string
                    // at every read.
                    required property var modelData
                    required property bool rowShown
                    visible: rowShown
                    width: chipText.implicitWidth + 12
                    height: chipText.implicitHeight + 4
                    radius: height / 2
                    color: TKPalette.surface
                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: parent.modelData
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: TKPalette.textPrimary
                    }
                }
            }
        }
    }
}
