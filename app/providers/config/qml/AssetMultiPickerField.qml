import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Providers

// The data sources of a cell: "N cells selected" and a sheet of the scene's cells that are not
// widgets; "Done" hands the ticks back (`chose`), Cancel drops them.
PickerRow {
    id: field
    property string sceneId
    property var selectedIds: []
    signal chose(var ids)
    statusDimmed: field.selectedIds.length === 0
    onClicked: sheetLoader.active = true

    Loader {
        id: sheetLoader
        active: false
        sourceComponent: PickerSheetFrame {
            id: sheet
            title: qsTr("Select Data Sources")
            loadingText: qsTr("Loading cells...")
            content: picker.content
            panelTitle: picker.content === "error" ? qsTr("Error") : qsTr("No Cells")
            panelSymbol: picker.content === "error" ? "exclamationmark.triangle" : "tray"
            panelText: picker.content === "error" ? picker.errorMessage : qsTr("Add cells to this scene first")
            Component.onCompleted: open()
            onAboutToShow: picker.load(field.sceneId, field.selectedIds)
            onCancelled: sheet.close()
            onClosed: Qt.callLater(() => sheetLoader.active = false)
            trailing: KitButton {
                objectName: "multiPickerDone"
                text: qsTr("Done")
                textColor: TKPalette.accent
                font.weight: Font.DemiBold
                onClicked: {
                    field.chose(picker.selection());
                    sheet.close();
                }
            }
            MultiPickerModel { id: picker }
            ListView {
                anchors.fill: parent
                clip: true
                model: picker.cells
                delegate: ItemDelegate {
                    id: cellRow
                    required property var modelData
                    objectName: "multiPickerCell-" + cellRow.modelData.id
                    width: ListView.view.width
                    Accessible.name: cellRow.modelData.name
                    onClicked: picker.toggle(cellRow.modelData.id)
                    contentItem: RowLayout {
                        spacing: 8
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                Layout.fillWidth: true
                                elide: Text.ElideRight
                                text: cellRow.modelData.name
                                font.pixelSize: 14
                                color: TKPalette.textPrimary
                            }
                            Text {
                                visible: cellRow.modelData.caption.length > 0
                                Layout.fillWidth: true
                                elide: Text.ElideRight
                                text: cellRow.modelData.caption
                                font.pixelSize: 12
                                color: TKPalette.textSecondary
                            }
                        }
                        SymbolIcon {
                            name: cellRow.modelData.ticked ? "checkmark.circle.fill" : "circle"
                            size: 16
                            color: cellRow.modelData.ticked ? TKPalette.blue : TKPalette.textTertiary
                        }
                    }
                }
            }
        }
    }
}
