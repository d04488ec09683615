import QtQuick
import Tarvik.Kit
import Tarvik.Device

// The window as it stands when an agent first asks to run scripts of its own in a browser cell's
// page: the page behind, the question over it.
Rectangle {
    id: root
    property ItemConsent consent: null
    color: TKPalette.background

    Column {
        x: 32
        y: 32
        spacing: 10
        Text {
            text: "Checkout"
            font.pixelSize: 22
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        Text {
            text: "An agent is filling in the delivery details."
            font.pixelSize: 14
            color: TKPalette.textSecondary
        }
    }

    ItemConsentSheet {
        anchors.fill: parent
        consent: root.consent
    }
}
