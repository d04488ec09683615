import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Share

// Sends the share: filled with the accent colour while sending is possible.
AbstractButton {
    id: root
    required property ShareSheetModel sheet
    implicitWidth: 40
    implicitHeight: 32
    enabled: root.sheet.canSend && !root.sheet.isSharing
    focusPolicy: Qt.StrongFocus
    Accessible.name: qsTr("Send")
    Accessible.role: Accessible.Button
    onClicked: root.sheet.send()

    background: Rectangle {
        radius: 12
        color: root.sheet.canSend ? root.sheet.accent : TKPalette.secondaryBackground
        border.width: root.visualFocus ? 2 : 0
        border.color: TKPalette.accentBlueAdaptive
        Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.InOutQuad } }
    }
    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            visible: !root.sheet.isSharing
            name: "arrow.up"
            size: 14
            font.weight: Font.DemiBold
            color: root.sheet.canSend ? TKPalette.background : TKPalette.textTertiary
        }
        KitBusyIndicator {
            id: busy
            anchors.centerIn: parent
            visible: root.sheet.isSharing
            running: visible
            width: 32
            height: 32
            scale: 0.7
            palette.dark: "white"
        }
    }
}
