import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Scene

// The cell a tile opened, floating over the window from the tile's place: its name and its content
// drawn in full.
FloatingSheet {
    id: detailSheet
    required property AssetGridSectionModel section

    item: section.widgetDetailContext
    onCleared: section.closeWidgetDetail()
    sourceFrame: function (context) {
        const f = detailSheet.section.frame(context.assetId)
        if (!f)
            return null
        const p = detailSheet.mapFromItem(null, f.x, f.y)
        return Qt.rect(p.x, p.y, f.width, f.height)
    }
    content: Component {
        Rectangle {
            required property var sheetItem
            required property var sheet
            color: TKPalette.background
            radius: 12

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        text: sheetItem.asset.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                        color: TKPalette.textPrimary
                    }
                    ChromeCircle {
                        ChromeButton {
                            anchors.fill: parent
                            symbol: "xmark"
                            Accessible.name: qsTr("Close")
                            onClicked: sheet.close()
                        }
                    }
                }
                Flickable {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    contentHeight: detailRenderer.implicitHeight
                    AssetWidgetRenderer {
                        id: detailRenderer
                        width: parent.width
                        asset: sheetItem.asset
                        size: WidgetSize.Xlarge
                        fullContent: true
                        maxVisibleListItems: 1000
                        maxVisibleTableRows: 1000
                        addItemAsAsset: (detailSheet.section.availableActions.onAddItemAsAsset ?? false)
                            ? function (item) { detailSheet.section.addItemAsAsset(sheetItem.asset.id, item.id) } : null
                    }
                }
            }
        }
    }
}
