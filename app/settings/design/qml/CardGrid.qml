import QtQuick

// Two columns of cards, 10 points apart both ways.
Grid {
    id: root
    columns: 2
    columnSpacing: 10
    rowSpacing: 10
    width: parent ? parent.width : implicitWidth
    readonly property real cellWidth: Math.max(10, (root.width - root.columnSpacing) / 2)
}
