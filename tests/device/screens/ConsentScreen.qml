import QtQuick
import Tarvik.Kit
import Tarvik.Device

// The window as it stands when an agent first asks for Bluetooth: the page behind, the question
// over it.
Rectangle {
    id: root
    property BLEAccess access: null
    color: TKPalette.background

    Column {
        x: 32
        y: 32
        spacing: 10
        Text {
            text: "Launch plan"
            font.pixelSize: 22
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        Text {
            text: "An agent is checking the sensors in the lab."
            font.pixelSize: 14
            color: TKPalette.textSecondary
        }
    }

    BluetoothConsentSheet {
        anchors.fill: parent
        access: root.access
    }
}
