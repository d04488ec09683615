import QtQuick
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Scene

// A runner cell above the grid: its jobs payload as a strip of job cards, the loading row while
// the section loads without one, else nothing.
Item {
    id: root
    required property AssetGridSectionModel section
    property widgetAsset asset
    readonly property bool hasJobs: asset.payload.kind === "jobs"

    implicitHeight: hasJobs ? strip.implicitHeight : (section.isLoading ? loading.height : 0)
    visible: implicitHeight > 0

    GridJobsLoadingRow {
        id: loading
        visible: !root.hasJobs && root.section.isLoading
        x: 16
    }
    AssetWidgetRenderer {
        id: strip
        visible: root.hasJobs
        x: 16
        width: root.width - 32
        asset: root.asset
        size: WidgetSize.Xlarge
    }
}
