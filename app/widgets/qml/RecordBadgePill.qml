import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A record's badge: symbol and text in the badge colour on a capsule of it at 22 %.
Rectangle {
    id: root
    // { icon, text, color }
    required property var badge
    // The room the capsule has: its text is cut with an ellipsis to stay inside it.
    property real maxWidth: Infinity
    implicitWidth: content.implicitWidth + 16
    implicitHeight: content.implicitHeight + 6
    radius: height / 2
    color: Theme.withAlpha(root.badge.color, 0.22 * root.badge.color.a)

    Row {
        id: content
        x: 8
        y: 3
        spacing: 3
        SymbolIcon {
            id: symbol
            // Read by the text's width: `visible` also turns false while the tile is hidden.
            readonly property bool shown: root.badge.icon.length > 0 && Symbols.known(root.badge.icon)
            visible: shown
            anchors.verticalCenter: parent.verticalCenter
            name: root.badge.icon
            size: WidgetStyle.caption2
            font.weight: Font.DemiBold
            color: root.badge.color
        }
        WLine {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, 160, root.maxWidth - 16 - (symbol.shown ? symbol.width + content.spacing : 0)))
            text: root.badge.text
            font.pixelSize: WidgetStyle.caption2
            font.weight: Font.DemiBold
            color: root.badge.color
        }
    }
}
