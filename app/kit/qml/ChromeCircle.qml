import QtQuick
import Tarvik.Kit

// One icon control floating over a sheet or page, on a 32-point disc; the whole 44-point circle
// around it takes the clicks.
Item {
    id: root
    default property alias content: holder.data
    implicitWidth: 44
    implicitHeight: 44
    containmentMask: QtObject {
        function contains(point: point): bool {
            const dx = point.x - root.width / 2
            const dy = point.y - root.height / 2
            return dx * dx + dy * dy <= (root.width / 2) * (root.width / 2)
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: 32
        height: 32
        radius: 16
        color: Theme.withAlpha(TKPalette.surface, 0.88)
        border.width: 1
        border.color: Theme.withAlpha(TKPalette.border, 0.4)
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
