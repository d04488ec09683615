import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A text-only button of the sign-in screen, in a colour of its own.
AbstractButton {
    id: root
    property color textColor: TKPalette.textSecondary
    property real textSize: 16
    property bool strong: false
    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 8
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: root.text
    background: Rectangle {
        radius: 6
        color: root.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.05) : "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: TKPalette.accentBlueAdaptive
    }
    contentItem: Text {
        id: label
        text: root.text
        font.pixelSize: root.textSize
        font.weight: root.strong ? Font.DemiBold : Font.Normal
        color: root.textColor
        opacity: root.down ? 0.7 : 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
