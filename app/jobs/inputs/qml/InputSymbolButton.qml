import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A symbol alone as a button, as the chips of the composer use them.
AbstractButton {
    id: root
    required property string symbol
    required property color tint
    required property string label
    property real symbolSize: 16
    implicitWidth: Math.max(root.symbolSize, 16)
    implicitHeight: Math.max(root.symbolSize, 16)
    focusPolicy: Qt.StrongFocus
    Accessible.name: root.label
    Accessible.role: Accessible.Button
    contentItem: SymbolIcon {
        name: root.symbol
        size: root.symbolSize
        color: root.tint
        opacity: root.down ? 0.6 : 1
    }
    background: Rectangle {
        radius: width / 2
        color: "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: TKPalette.accentBlueAdaptive
    }
}
