import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A symbol-only button of the cell sheets; `text` is what it is called (read out, and its tip).
AbstractButton {
    id: root
    property string symbol
    property color tint: TKPalette.textSecondary
    implicitWidth: 30
    implicitHeight: 28
    focusPolicy: Qt.StrongFocus
    Accessible.name: root.text
    KitToolTip {
        visible: root.hovered && root.text.length > 0
        text: root.text
        delay: 600
    }
    contentItem: SymbolIcon {
        name: root.symbol
        size: 15
        font.weight: Font.DemiBold
        color: root.tint
        opacity: root.enabled ? (root.down ? 0.6 : 1) : 0.35
    }
    background: Rectangle {
        radius: 7
        color: root.hovered && root.enabled ? Theme.withAlpha(TKPalette.textPrimary, 0.06) : "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: TKPalette.accent
    }
}
