import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A plain symbol button for chrome (ChromeCircle, ChromeCluster).
AbstractButton {
    id: root
    property string symbol
    property real symbolSize: 16
    property color tint: TKPalette.textPrimary
    implicitWidth: 44
    implicitHeight: 44
    focusPolicy: Qt.StrongFocus
    Accessible.name: root.text
    contentItem: SymbolIcon {
        name: root.symbol
        size: root.symbolSize
        color: root.tint
        opacity: root.enabled ? (root.down ? 0.6 : 1) : 0.4
    }
    background: Rectangle {
        radius: width / 2
        color: "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: TKPalette.accent
    }
}
