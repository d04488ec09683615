import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// The jobs section as the scene grid draws it: with "View All", without it, and while loading.
Rectangle {
    id: root
    required property string payloadJson
    readonly property var payload: WidgetPayloads.fromJson(root.payloadJson)

    color: TKPalette.background

    component Caption: Text {
        font.family: WidgetStyle.family
        font.pixelSize: 11
        color: TKPalette.textTertiary
    }

    Column {
        x: 0
        y: 12
        width: root.width
        spacing: 12
        Caption { x: 16; text: "with View All" }
        JobsWidgetRenderer {
            width: root.width
            payload: root.payload
            viewAllCallback: function() {}
            selectCallback: function(id) {}
            scheduleCallback: function(id) {}
        }
        Caption { x: 16; text: "without View All" }
        JobsWidgetRenderer {
            width: root.width
            payload: root.payload
        }
        Caption { x: 16; text: "loading" }
        JobsWidgetRenderer {
            width: root.width
            payload: root.payload
            isLoading: true
            viewAllCallback: function() {}
        }
        Caption { x: 16; text: "loading row" }
        JobsWidgetLoadingRow {
            width: root.width
        }
    }
}
