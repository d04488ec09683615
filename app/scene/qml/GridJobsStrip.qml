import QtQuick
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Scene

// A runner cell above the grid: its jobs payload as the jobs strip, each job a medium job card;
// the loading row while the section loads without one, else nothing.
Item {
    id: root
    required property AssetGridSectionModel section
    property widgetAsset asset
    readonly property bool hasJobs: asset.payload.kind === "jobs"
    readonly property var actions: section.availableActions
    // Whether the strip lies in the visible part of the page: its cards' status dots pulse only
    // where they can be seen.
    property bool onScreen: true

    implicitHeight: hasJobs ? strip.implicitHeight : (section.isLoading ? loading.implicitHeight : 0)
    visible: implicitHeight > 0

    JobCardSource {
        id: cards
        payload: root.asset.payload
    }

    JobsWidgetLoadingRow {
        id: loading
        visible: !root.hasJobs && root.section.isLoading
        width: root.width
    }
    JobsWidgetRenderer {
        id: strip
        visible: root.hasJobs
        width: root.width
        payload: root.asset.payload
        isLoading: root.section.isLoading
        maxVisible: 10
        cardWidth: 200
        cardSpacing: 8
        selectCallback: (root.actions.onSelectJobId ?? false)
            ? function (id) { root.section.selectJob(id) } : null
        viewAllCallback: (root.actions.onViewAllJobs ?? false)
            ? function () { root.section.viewAllJobs() } : null
        scheduleCallback: (root.actions.onScheduleJobId ?? false)
            ? function (id) { root.section.scheduleJob(id) } : null
        card: Component {
            JobMediumCard {
                id: jobCard
                required property var modelData
                onScreen: root.onScreen && jobCard.x < strip.shownRight
                          && jobCard.x + jobCard.width > strip.shownLeft
                // Read again when the source takes a new payload, whichever of the two hears of it first.
                look: { cards.revision; return cards.look(modelData.id) }
                now: cards.now
                iconBarSize: 20
                canSchedule: typeof strip.scheduleCallback === "function"
            }
        }
    }
}
