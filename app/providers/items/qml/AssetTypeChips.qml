import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Providers

// The row of the provider's asset types; a tap lists that type.
Flickable {
    id: root
    required property ProviderBrowseModel page
    implicitHeight: row.height + 24
    contentWidth: row.width + 32
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    readonly property color providerColor: Theme.brandTint(root.page.providerColor, Theme.dark)

    Row {
        id: row
        x: 16
        y: 12
        spacing: 8
        Repeater {
            model: root.page.assetTypes
            delegate: AbstractButton {
                id: chip
                required property var modelData
                readonly property bool selected: root.page.selectedAssetTypeId === chip.modelData.id
                objectName: "typeChip_" + chip.modelData.id
                Accessible.name: chip.modelData.name
                implicitHeight: 32
                implicitWidth: label.implicitWidth + 24
                onClicked: root.page.selectedAssetTypeId = chip.modelData.id
                background: Rectangle {
                    radius: height / 2
                    color: chip.selected ? Theme.withAlpha(root.providerColor, 0.2) : "transparent"
                    border.width: 1
                    border.color: chip.selected ? root.providerColor : Theme.withAlpha(TKPalette.border, 0.5)
                }
                contentItem: Item {
                    Row {
                        id: label
                        anchors.centerIn: parent
                        spacing: 8
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: chip.modelData.icon
                            size: 11
                            color: chip.selected ? TKPalette.textPrimary : TKPalette.textSecondary
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.modelData.name
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: chip.selected ? TKPalette.textPrimary : TKPalette.textSecondary
                        }
                    }
                }
            }
        }
    }
}
