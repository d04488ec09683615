import QtQuick
import Tarvik.Widgets

// The screens' stand-in for the grid's renderer: the structured view of a payload kind, with the
// inputs the renderer hands each. A to-do list gets the quick-add row.
Loader {
    id: root
    required property string kind
    property var payload
    property int size: WidgetSize.Medium
    property int maxVisibleListItems: 5
    property int maxVisibleTableRows: 5
    property int maxVisiblePlanSteps: 5
    property bool fullContent: false
    property bool todo: false

    sourceComponent: {
        switch (root.kind) {
        case "chart": return chart
        case "metric": return metric
        case "plan": return plan
        case "key_value": return keyValue
        case "status": return status
        case "kanban": return kanban
        case "list": return list
        case "record": return record
        case "table": return table
        case "jobs": return jobs
        }
        return null
    }

    Component { id: chart; ChartWidgetView { payload: root.payload; size: root.size } }
    Component { id: metric; MetricWidgetView { payload: root.payload; size: root.size } }
    Component {
        id: plan
        PlanWidgetView { payload: root.payload; size: root.size; maxVisibleSteps: root.fullContent ? -1 : root.maxVisiblePlanSteps }
    }
    Component {
        id: keyValue
        KeyValueWidgetView { payload: root.payload; maxVisibleListItems: root.maxVisibleListItems; fullContent: root.fullContent }
    }
    Component { id: status; StatusWidgetView { payload: root.payload; reconnect: function() {} } }
    Component { id: kanban; KanbanWidgetView { payload: root.payload; size: root.size; fullContent: root.fullContent } }
    Component {
        id: list
        ListWidgetView {
            payload: root.payload
            size: root.size
            assetId: "cell-1"
            maxVisibleItems: root.maxVisibleListItems
            annotatedItemLabels: ({ "t3": "A" })
            selectCallback: function(item) {}
            actionCallback: function(item, action) {}
            quickAddCallback: root.todo ? function(text, state) { state.succeed() } : null
        }
    }
    Component {
        id: record
        RecordWidgetView { payload: root.payload; size: root.size; maxVisibleItems: root.maxVisibleListItems; fullContent: root.fullContent }
    }
    Component {
        id: table
        TableWidgetView {
            payload: root.payload
            size: root.size
            assetId: "cell-1"
            maxVisibleRows: root.maxVisibleTableRows
            annotatedItemLabels: ({ "r2": "A" })
            selectCallback: root.size === WidgetSize.Row ? null : function(item) {}
            fullContent: root.fullContent
        }
    }
    Component {
        id: jobs
        JobsWidgetRenderer { payload: root.payload; viewAllCallback: function() {}; selectCallback: function(id) {} }
    }
}
