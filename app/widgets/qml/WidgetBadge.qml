import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// The small status badge of a list item: its symbol and its text (a date as a relative time),
// tinted with its colour or the tertiary text colour.
Row {
    id: root
    // badgeLook(): { icon, text, color }
    required property var badge
    spacing: 3

    readonly property color tint: root.badge.hasColor ? root.badge.color : TKPalette.textTertiary

    SymbolIcon {
        visible: root.badge.icon.length > 0 && Symbols.known(root.badge.icon)
        anchors.verticalCenter: parent.verticalCenter
        name: root.badge.icon
        size: WidgetStyle.caption2
        color: root.tint
    }
    WLine {
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, 120)
        text: root.badge.text
        font.pixelSize: WidgetStyle.caption2
        font.weight: Font.Medium
        color: root.tint
    }
}
