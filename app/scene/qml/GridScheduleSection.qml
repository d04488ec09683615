import QtQuick
import Tarvik.Kit
import Tarvik.Scene

// The group's schedules, apart from the grid: a "Schedules" title and one tile per schedule.
Column {
    id: root
    required property AssetGridSectionModel section
    spacing: 8

    Text {
        x: 16
        width: root.width - 32
        text: qsTr("Schedules").toUpperCase()
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: TKPalette.textSecondary
    }
    Column {
        x: 16
        width: root.width - 32
        spacing: 8
        Repeater {
            model: root.section.schedules
            delegate: ScheduleWidgetTile {
                required property var modelData
                width: parent.width
                asset: modelData.asset
                look: modelData.look
                pulsing: modelData.pulsing
                section: root.section
            }
        }
    }
}
