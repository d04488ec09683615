import QtQuick
import Tarvik.Kit

// Four squares two by two with a 1-point gap. Fixed colours.
Item {
    id: root
    implicitWidth: 15
    implicitHeight: 15
    readonly property real cell: (Math.min(width, height) - 1) / 2
    Grid {
        anchors.centerIn: parent
        columns: 2
        spacing: 1
        Repeater {
            model: ["F25022", "7FBA00", "00A4EF", "FFB900"]
            Rectangle {
                required property string modelData
                width: root.cell
                height: root.cell
                color: Theme.hexColor(modelData)
            }
        }
    }
}
