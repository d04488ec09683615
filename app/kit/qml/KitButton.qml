import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A text button of the kit: plain (text in a colour) or prominent (filled with a tint).
AbstractButton {
    id: root
    property bool prominent: false
    property bool small: false
    property color tint: TKPalette.accent
    property color textColor: root.prominent ? (Theme.dark ? "#111111" : "white") : TKPalette.textPrimary
    implicitWidth: label.implicitWidth + (root.prominent ? (root.small ? 20 : 28) : 16)
    implicitHeight: root.small ? 26 : 32
    focusPolicy: Qt.StrongFocus
    Accessible.name: root.text
    Accessible.role: Accessible.Button

    contentItem: Text {
        id: label
        text: root.text
        font.pixelSize: root.small ? 12 : 13
        font.weight: root.prominent ? Font.DemiBold : Font.Normal
        color: root.textColor
        opacity: root.enabled ? (root.down ? 0.7 : 1) : 0.45
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: root.small ? 7 : 8
        color: root.prominent ? (root.enabled ? root.tint : Theme.withAlpha(root.tint, 0.4))
                              : (root.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.06) : "transparent")
        border.width: root.visualFocus ? 2 : 0
        border.color: TKPalette.accentBlueAdaptive
    }
}
