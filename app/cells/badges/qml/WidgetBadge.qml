import QtQuick
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Widgets

// One badge of a widget tile from its look ({icon, text, pill, color}): bare on small tiles, a
// pill elsewhere, tinted by the badge's colour (the tertiary grey without one) and, with a colour,
// on a faint capsule of it.
Item {
    id: root
    required property var look
    readonly property bool capsule: root.look.pill && root.look.color !== null && root.look.color !== undefined
    readonly property color tint: root.look.color !== null && root.look.color !== undefined
                                  ? Theme.hexColor(root.look.color) : TKPalette.textTertiary
    readonly property real inset: root.capsule ? 6 : 0

    implicitWidth: row.implicitWidth + 2 * root.inset
    implicitHeight: row.implicitHeight + (root.capsule ? 4 : 0)
    Accessible.name: root.look.text

    Rectangle {
        anchors.fill: parent
        visible: root.capsule
        radius: height / 2
        color: Theme.withAlpha(root.tint, 0.12)
    }
    RowLayout {
        id: row
        x: root.inset
        width: parent.width - 2 * root.inset
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        SymbolIcon {
            visible: root.look.icon !== ""
            name: root.look.icon
            size: 10
            font.weight: Font.Medium
            color: root.tint
        }
        LineText {
            visible: root.look.text !== ""
            Layout.fillWidth: true
            text: root.look.text
            elide: LineText.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.Medium
            color: root.tint
        }
    }
}
