import QtQuick
import Tarvik.Kit

// Several icon controls in one row inside a single glass capsule, 6 points of margin around it.
Item {
    id: root
    default property alias content: row.data
    implicitWidth: row.implicitWidth + 12
    implicitHeight: row.implicitHeight + 12

    Rectangle {
        x: 6
        y: 6
        width: row.implicitWidth
        height: row.implicitHeight
        radius: height / 2
        color: Theme.withAlpha(TKPalette.surface, 0.88)
        border.width: 1
        border.color: Theme.withAlpha(TKPalette.border, 0.6)
    }
    Row {
        id: row
        x: 6
        y: 6
        spacing: 0
    }
}
