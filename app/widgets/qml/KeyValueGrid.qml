import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Widgets

// Labelled values in two columns: labels (at most 140 wide) on the left, values on the right; a
// coloured value sits in a tinted capsule. Optional separator lines, a "+ N more" line for pairs the
// caller left out, and a per-row menu that copies the raw value.
Column {
    id: root
    // The object whose list property `pairsProperty` holds the rows, as pairRows() gives them:
    // { id, key, value, display, icon, colored, color }. Read by the rows' model itself, so a tile
    // handed another cell makes no script copy of the list.
    property QtObject pairsOf: null
    property string pairsProperty: "pairs"
    property int hidden: 0
    property bool dividers: false
    property bool showCopyMenu: false
    property real labelMaxWidth: 140
    // The height the caller has room for: a row (or the "+ N more" line) that would reach past it is
    // not drawn, so the grid never shows a row cut through by the tile's edge.
    property real fitHeight: Infinity

    spacing: 0

    // Counts the rows the repeater made or dropped: the width is read again whenever one comes or
    // goes (the repeater's count can change before its items exist, in a tile made on demand).
    property int rowsChanged: 0
    readonly property real labelWidth: {
        let w = 0
        const made = root.rowsChanged // read, so that the width follows the rows as they are made
        // Looked up once: each lookup of a method makes a new function object for the collector.
        const itemAt = rows.itemAt
        for (let i = 0; i < pairRows.shownCount && made >= 0; ++i) {
            const row = itemAt(i)
            if (row)
                w = Math.max(w, row.labelImplicitWidth)
        }
        return Math.min(w, root.labelMaxWidth)
    }

    Repeater {
        visible: false // draws nothing; its delegates are its parent's children
        id: rows
        model: WidgetRows {
            id: pairRows
            valuesOf: root.pairsOf
            valuesProperty: root.pairsProperty
            members: ["key", "value", "display", "icon", "colored", "color"]
            keepsSpares: true
        }
        onItemAdded: root.rowsChanged++
        onItemRemoved: root.rowsChanged++

        Column {
            id: row
            required property int index
            required property bool rowShown
            // The pair, member by member (texts as `var`, read as they are stored).
            required property var key
            required property var value
            required property var display
            required property var icon
            required property bool colored
            required property color color
            visible: rowShown
            opacity: y + height <= root.fitHeight + 0.5 ? 1 : 0
            readonly property real labelImplicitWidth: (labelIcon.shown ? labelIcon.implicitWidth + 4 : 0) + keyText.implicitWidth
            width: root.width
            topPadding: index > 0 ? (root.dividers ? 0 : 10) : 0

            Item {
                width: parent.width
                height: Math.max(label.height, value.height) + (root.dividers ? 12 : 0)

                Row {
                    id: label
                    y: root.dividers ? 6 : 0
                    spacing: 4
                    width: root.labelWidth
                    clip: true
                    SymbolIcon {
                        id: labelIcon
                        // Read by the label's widths: `visible` also turns false while the tile is
                        // hidden, and every row's label would be laid out again at each show.
                        readonly property bool shown: row.icon.length > 0 && Symbols.known(row.icon)
                        visible: shown
                        anchors.verticalCenter: parent.verticalCenter
                        name: row.icon
                        size: WidgetStyle.footnote
                        color: TKPalette.textSecondary
                    }
                    WLine {
                        id: keyText
                        width: Math.min(implicitWidth, root.labelWidth - (labelIcon.shown ? labelIcon.implicitWidth + 4 : 0))
                        text: row.key
                        font.weight: Font.Medium
                        color: TKPalette.textSecondary
                    }
                }

                Item {
                    id: value
                    x: root.labelWidth + 12
                    y: root.dividers ? 6 : 0
                    width: parent.width - x
                    height: row.colored ? capsule.height : plain.height

                    Rectangle {
                        id: capsule
                        visible: row.colored
                        width: Math.min(capsuleText.implicitWidth + 16, parent.width)
                        height: capsuleText.implicitHeight + 4
                        radius: height / 2
                        color: Theme.withAlpha(row.color, 0.22 * row.color.a)
                        // Only the one of the capsule's text and the plain text that shows is
                        // given the value: the other would be laid out for nothing.
                        WLine {
                            id: capsuleText
                            x: 8
                            y: 2
                            width: parent.width - 16
                            text: row.colored ? row.display : ""
                            font.weight: Font.DemiBold
                            color: row.color
                        }
                    }
                    WText {
                        id: plain
                        visible: !row.colored
                        width: parent.width
                        text: row.colored ? "" : row.display
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    enabled: root.showCopyMenu && row.opacity > 0
                    acceptedButtons: Qt.RightButton
                    onClicked: {
                        if (!row.menu)
                            row.menu = copyMenu.createObject(row)
                        row.menu.popup()
                    }
                }
            }

            // The copy menu is made on the row's first right click: made with every row, it was
            // built for every pair of every tile drawn, most of them never asked for one.
            property Menu menu: null
            Component {
                id: copyMenu
                KitMenu {
                    SymbolMenuItem {
                        text: qsTr("Copy %1").arg(row.key)
                        symbol: "doc.on.doc"
                        onTriggered: Pasteboard.copy(row.value)
                    }
                }
            }

            Rectangle {
                visible: root.dividers && row.index < pairRows.shownCount - 1
                width: parent.width
                height: 1
                color: Theme.withAlpha(TKPalette.border, 0.5)
            }
        }
    }

    WLine {
        visible: root.hidden > 0
        opacity: y + height <= root.fitHeight + 0.5 ? 1 : 0
        topPadding: 4
        text: qsTr("+ %1 more").arg(root.hidden)
        font.pixelSize: WidgetStyle.caption2
        font.weight: Font.Medium
        color: TKPalette.textSecondary
    }
}
