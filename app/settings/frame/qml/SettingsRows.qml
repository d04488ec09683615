import QtQuick
import Tarvik.Kit

// A card of rows: each child is one row, with 16 points on both sides and a divider between rows
// (none under the last), on the surface colour with a faint border.
Item {
    id: root
    default property alias rows: column.data
    implicitWidth: column.implicitWidth + 32
    implicitHeight: column.implicitHeight
    width: parent ? parent.width : implicitWidth

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: TKPalette.surface
    }
    Column {
        id: column
        x: 16
        width: root.width - 32
        spacing: 0
    }
    // The rows that take room (a Repeater among them takes none).
    readonly property var shownRows: {
        const rows = [];
        for (let i = 0; i < column.visibleChildren.length; ++i) {
            const child = column.visibleChildren[i];
            if (child.height > 0)
                rows.push(child);
        }
        return rows;
    }
    Repeater {
        model: Math.max(0, root.shownRows.length - 1)
        Rectangle {
            objectName: "rowDivider"
            required property int index
            readonly property Item above: root.shownRows[index] ?? null
            x: 16
            y: above ? above.y + above.height : 0
            width: root.width - 16
            height: 1
            color: Theme.withAlpha(TKPalette.border, 0.65)
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.width: 0.5
        border.color: Theme.withAlpha(TKPalette.border, 0.45)
    }
}
