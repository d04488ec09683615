import QtQuick
import Panewright

// One badge: a capsule tinted with its colour at every size but small, where it is a bare symbol
// or short text.
Item {
    id: root
    property panewrightBadge badge
    property int size: ListRules.Medium
    property Component symbolDelegate: null
    // The widest the text may grow before it is cut.
    property real maxTextWidth: 160

    readonly property bool compact: size === ListRules.Small
    readonly property bool capsule: ListRules.badgeHasCapsule(badge, compact)
    readonly property color tint: badge.hasColor ? ListPalette.colorFromHex(badge.color) : ListPalette.tertiaryText
    readonly property string label: ListRules.badgeText(badge, compact)

    implicitWidth: row.implicitWidth + (capsule ? 12 : 0)
    implicitHeight: row.implicitHeight + (capsule ? 4 : 0)

    Rectangle {
        anchors.fill: parent
        visible: root.capsule
        radius: height / 2
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.12)
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 2
        ListSymbol {
            anchors.verticalCenter: parent.verticalCenter
            delegate: root.symbolDelegate
            name: root.badge.hasIcon ? root.badge.icon : ""
            size: ListStyle.caption2
            weight: Font.Medium
            color: root.tint
        }
        ListText {
            objectName: "badgeText"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.label.length > 0
            text: root.label
            width: Math.min(implicitWidth, root.maxTextWidth)
            font.pixelSize: ListStyle.caption2
            font.weight: Font.Medium
            color: root.tint
        }
    }
}
