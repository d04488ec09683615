import QtQuick
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Widgets

// One badge of a widget tile: its symbol and text, bare on small tiles, a pill elsewhere, tinted by
// the badge's colour (the tertiary grey without one) and, with a colour, on a faint capsule of it.
// Its parts are plain values, so a badge handed another one (a tile handed another cell) re-reads
// only those that differ and works out no colour in script.
Item {
    id: root
    // The symbol and the text; "" for none.
    required property var icon
    required property var text
    required property bool pill
    // Whether the badge has a colour of its own, that colour, and the faint one of its capsule.
    required property bool colored
    required property color hue
    required property color faint
    readonly property bool capsule: root.pill && root.colored
    readonly property color tint: root.colored ? root.hue : TKPalette.textTertiary
    readonly property real inset: root.capsule ? 6 : 0

    implicitWidth: row.implicitWidth + 2 * root.inset
    implicitHeight: row.implicitHeight + (root.capsule ? 4 : 0)
    Accessible.name: root.text

    Rectangle {
        anchors.fill: parent
        visible: root.capsule
        radius: height / 2
        color: root.faint
    }
    RowLayout {
        id: row
        x: root.inset
        width: parent.width - 2 * root.inset
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        SymbolIcon {
            visible: root.icon !== ""
            name: root.icon
            size: 10
            font.weight: Font.Medium
            color: root.tint
        }
        LineText {
            visible: root.text !== ""
            Layout.fillWidth: true
            text: root.text
            elide: LineText.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.Medium
            color: root.tint
        }
    }
}
