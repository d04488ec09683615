import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Settings

// A provider's row; with more than one account it opens to show each account's spend.
Column {
    id: root
    property var entry: ({})
    property UsageModel usage
    AbstractButton {
        objectName: "provider-" + (root.entry.provider ?? "")
        width: parent.width
        height: Math.max(titleRow.implicitHeight, figures.implicitHeight) + 24
        Accessible.name: root.entry.title ?? ""
        onClicked: root.usage.toggleProvider(root.entry.provider)
        background: null
        contentItem: Item {
            Row {
                id: titleRow
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Text { text: root.entry.title ?? ""; font.pixelSize: 16; color: TKPalette.textPrimary }
                UsageBadge { text: root.entry.estimated ? qsTr("Est") : ""; anchors.verticalCenter: parent.verticalCenter }
                SymbolIcon {
                    visible: root.entry.expandable ?? false
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.entry.open ? "chevron.down" : "chevron.right"
                    size: 10
                    color: TKPalette.textTertiary
                }
            }
            Column {
                id: figures
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text { anchors.right: parent.right; text: root.entry.money ?? ""; font.pixelSize: 16; color: TKPalette.textPrimary }
                Text { anchors.right: parent.right; text: root.entry.line ?? ""; font.pixelSize: 13; color: TKPalette.textTertiary }
            }
        }
    }
    Repeater {
        model: root.entry.accounts ?? []
        Rectangle {
            required property var modelData
            width: root.width
            height: accountName.implicitHeight + 16
            color: TKPalette.background
            Text { id: accountName; x: 32; anchors.verticalCenter: parent.verticalCenter; text: modelData.name; font.pixelSize: 13; color: TKPalette.textTertiary }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                Text { text: modelData.money; font.pixelSize: 13; color: TKPalette.textTertiary }
                Text { width: 30; horizontalAlignment: Text.AlignRight; text: modelData.count; font.pixelSize: 13; color: TKPalette.textTertiary }
            }
        }
    }
}
