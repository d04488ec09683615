import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Providers

// A field whose value is one item of a connected provider: the row shows the chosen item's name
// (known once chosen here), "Configured" for a value stored earlier, or "Not configured"; a tap
// opens the picker sheet.
PickerRow {
    id: field
    property string provider
    property string assetType
    property string orgId
    property var selectedId: null
    property var selectedName: null
    signal chose(string itemId)
    signal cleared()

    readonly property bool hasValue: field.selectedId !== null && field.selectedId !== undefined
    status: field.selectedName !== null ? field.selectedName
            : field.hasValue ? qsTr("Configured") : qsTr("Not configured")
    statusDimmed: field.selectedName === null && !field.hasValue
    onClicked: sheetLoader.active = true

    Loader {
        id: sheetLoader
        active: false
        sourceComponent: AssetPickerSheet {
            provider: field.provider
            assetType: field.assetType
            orgId: field.orgId
            selectedId: field.selectedId
            Component.onCompleted: open()
            onChose: (itemId, name) => {
                field.selectedName = name;
                field.chose(itemId);
            }
            onCleared: {
                field.selectedName = null;
                field.cleared();
            }
            onClosed: Qt.callLater(() => sheetLoader.active = false)
        }
    }
}
