import QtQuick
import Tarvik.Kit
import Tarvik.Device

// The window as it stands when an agent asks to press a control that pays in a browser cell:
// the page behind, the question over it.
Rectangle {
    id: root
    property BrowserPayApproval approval: null
    color: TKPalette.background

    Column {
        x: 32
        y: 32
        spacing: 10
        Text {
            text: "Concert tickets"
            font.pixelSize: 22
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        Text {
            text: "An agent is buying two seats for Friday."
            font.pixelSize: 14
            color: TKPalette.textSecondary
        }
    }

    BrowserPayApprovalSheet {
        anchors.fill: parent
        approval: root.approval
    }
}
