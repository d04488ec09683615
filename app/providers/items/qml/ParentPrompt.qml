import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Providers

// In place of the list while the selected type's parent is missing: what to add first, and a
// button that lists the parent type.
Item {
    id: root
    required property ProviderBrowseModel page

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 16
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.page.promptIcon
            size: 40
            color: TKPalette.textTertiary
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.page.promptTitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.page.promptMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 16
            color: TKPalette.textTertiary
        }
        AbstractButton {
            id: go
            objectName: "goToParentType"
            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: goLabel.implicitWidth + 32
            implicitHeight: goLabel.implicitHeight + 24
            Accessible.name: root.page.promptButton
            onClicked: root.page.goToParentType()
            background: Rectangle {
                radius: 8
                color: TKPalette.accent
            }
            contentItem: Label {
                id: goLabel
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: root.page.promptButton
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.Medium
                color: "white"
            }
        }
    }
}
