import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// The button of row controls: "plain" (canvas with a hairline), "primary" (blue) or "danger" (red
// text on a faint red). Shrinks a little while pressed; drawn at 45 % when disabled.
AbstractButton {
    id: root
    property string kind: "plain"
    readonly property color textColor: root.kind === "primary" ? "white"
                                     : root.kind === "danger" ? TKPalette.error : TKPalette.textPrimary
    readonly property color fillColor: root.kind === "primary" ? TKPalette.accentBlue
                                     : root.kind === "danger" ? TKPalette.error : TKPalette.secondaryBackground
    readonly property real fillOpacity: root.kind === "danger" ? (root.down ? 0.22 : 0.14) : (root.down ? (root.kind === "primary" ? 0.8 : 0.6) : 1)
    Accessible.name: root.text
    padding: 0
    implicitWidth: label.implicitWidth + 24
    implicitHeight: label.implicitHeight + 12
    opacity: root.enabled ? 1 : 0.45
    scale: root.down ? 0.97 : 1
    Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: root.fillColor
            opacity: root.fillOpacity
            Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: "transparent"
            visible: root.kind === "plain"
            border.width: 0.5
            border.color: TKPalette.border
        }
    }
    contentItem: Text {
        id: label
        text: root.text
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: root.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
