import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A record's badge: symbol and text in the badge colour on a capsule of it at 22 %.
Rectangle {
    id: root
    // { icon, text, color }; or, with no badge, the parts one by one (the record's own badge reads
    // them from its model, as plain values told only when they change).
    property var badge: null
    property string icon: root.badge ? root.badge.icon : ""
    property string text: root.badge ? root.badge.text : ""
    property color tint: root.badge ? root.badge.color : "transparent"
    // The room the capsule has: its text is cut with an ellipsis to stay inside it.
    property real maxWidth: Infinity
    implicitWidth: content.implicitWidth + 16
    implicitHeight: content.implicitHeight + 6
    radius: height / 2
    color: Theme.withAlpha(root.tint, 0.22 * root.tint.a)

    Row {
        id: content
        x: 8
        y: 3
        spacing: 3
        SymbolIcon {
            id: symbol
            // Read by the text's width: `visible` also turns false while the tile is hidden.
            readonly property bool shown: root.icon.length > 0 && Symbols.known(root.icon)
            visible: shown
            anchors.verticalCenter: parent.verticalCenter
            name: root.icon
            size: WidgetStyle.caption2
            font.weight: Font.DemiBold
            color: root.tint
        }
        WLine {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, 160, root.maxWidth - 16 - (symbol.shown ? symbol.width + content.spacing : 0)))
            text: root.text
            font.pixelSize: WidgetStyle.caption2
            font.weight: Font.DemiBold
            color: root.tint
        }
    }
}
