import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// The menu of a job card or tile: Open Job, and "Schedule this" when offered.
KitMenu {
    id: menu
    property bool offersSchedule: false
    signal openRequested()
    signal scheduleRequested()

    SymbolMenuItem {
        text: qsTr("Open %1").arg(qsTr("Job"))
        symbol: "arrow.right.circle"
        onTriggered: menu.openRequested()
    }
    SymbolMenuItem {
        offered: menu.offersSchedule
        text: qsTr("Schedule this")
        symbol: "clock"
        onTriggered: menu.scheduleRequested()
    }
}
