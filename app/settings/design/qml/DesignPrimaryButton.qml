import QtQuick
import QtQuick.Controls

// The filled primary button of the design page: white semibold text on the accent blue.
AbstractButton {
    id: root
    Accessible.name: root.text
    padding: 0
    implicitWidth: label.implicitWidth + 32
    implicitHeight: label.implicitHeight + 18
    opacity: root.enabled ? 1 : 0.4
    background: Rectangle {
        radius: 8
        color: "#315FC5"
        opacity: root.down ? 0.85 : 1
    }
    contentItem: Text {
        id: label
        text: root.text
        textFormat: Text.PlainText
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
