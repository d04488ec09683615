import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Providers

// The choice of parent: the provider's accounts, or the scene's cells of the parent type.
Flickable {
    id: root
    required property ProviderBrowseModel page
    implicitHeight: row.height + 16
    contentWidth: row.width + 32
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Row {
        id: row
        x: 16
        y: 8
        spacing: 8
        Repeater {
            model: root.page.parentChips
            delegate: AbstractButton {
                id: chip
                required property var modelData
                objectName: "parentChip_" + chip.modelData.key
                Accessible.name: chip.modelData.name
                implicitHeight: 32
                implicitWidth: label.implicitWidth + 24
                onClicked: root.page.chooseParent(chip.modelData.key)
                background: Rectangle {
                    radius: height / 2
                    color: chip.modelData.selected ? Theme.withAlpha(TKPalette.accent, 0.3) : TKPalette.surface
                }
                contentItem: Item {
                    Label {
                        id: label
                        anchors.centerIn: parent
                        text: chip.modelData.name
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: chip.modelData.selected ? TKPalette.textPrimary : TKPalette.textSecondary
                    }
                }
            }
        }
    }
}
