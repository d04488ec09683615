import QtQuick
import Tarvik.Kit
import Tarvik.Device

// The window as it stands when an agent first asks for the person's reminders, calendar or
// contacts: the page behind, the question over it.
Rectangle {
    id: root
    property PrivacyConsent consent: null
    color: TKPalette.background

    Column {
        x: 32
        y: 32
        spacing: 10
        Text {
            text: "Weekly planning"
            font.pixelSize: 22
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        Text {
            text: "An agent is sorting out the week ahead."
            font.pixelSize: 14
            color: TKPalette.textSecondary
        }
    }

    PrivacyConsentSheet {
        anchors.fill: parent
        consent: root.consent
    }
}
