import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Providers

// "Select <Type>": a connected provider's items of one type. A tap chooses an item (`chose(id,
// name)`) and closes; "Clear" (only with a choice) clears it; Cancel changes nothing.
PickerSheetFrame {
    id: sheet
    property string provider
    property string assetType
    property string orgId
    property var selectedId: null
    signal chose(string itemId, string name)
    signal cleared()

    title: picker.title
    content: picker.content
    panelTitle: picker.content === "connection" ? qsTr("Connection Required")
                : picker.content === "error" ? qsTr("Error") : picker.emptyTitle
    panelSymbol: picker.content === "connection" ? "link.badge.plus"
                 : picker.content === "error" ? "exclamationmark.triangle" : "tray"
    panelText: picker.content === "connection" ? picker.connectionText
               : picker.content === "error" ? picker.errorMessage : picker.emptyText
    onCancelled: sheet.close()
    onAboutToShow: picker.load(sheet.provider, sheet.assetType, sheet.orgId)
    trailing: KitButton {
        visible: sheet.selectedId !== null && sheet.selectedId !== undefined
        objectName: "pickerClearButton"
        text: qsTr("Clear")
        textColor: TKPalette.red
        onClicked: {
            sheet.cleared();
            sheet.close();
        }
    }

    AssetPickerModel { id: picker }

    ListView {
        anchors.fill: parent
        clip: true
        model: picker.items
        spacing: 2
        delegate: ItemDelegate {
            id: row
            required property var modelData
            objectName: "pickerItem-" + row.modelData.id
            width: ListView.view.width
            Accessible.name: row.modelData.name
            onClicked: {
                sheet.chose(row.modelData.id, row.modelData.name);
                sheet.close();
            }
            contentItem: RowLayout {
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        text: row.modelData.name
                        font.pixelSize: 14
                        color: TKPalette.textPrimary
                    }
                    Text {
                        visible: row.modelData.description.length > 0
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        text: row.modelData.description
                        font.pixelSize: 12
                        color: TKPalette.textSecondary
                    }
                    Text {
                        visible: row.modelData.accountName.length > 0
                        text: row.modelData.accountName
                        font.pixelSize: 11
                        color: TKPalette.textTertiary
                    }
                }
                SymbolIcon {
                    visible: sheet.selectedId === row.modelData.id
                    name: "checkmark"
                    size: 14
                    color: TKPalette.blue
                }
            }
        }
    }
}
