import QtQuick
import Tarvik.Kit

// A heading over a list of people; nothing without rows. Each row is `delegate` made with `entry`.
Column {
    id: root
    property string title
    property var rows: []
    property Component delegate
    visible: root.rows.length > 0
    width: parent ? parent.width : implicitWidth
    spacing: 8
    Text {
        x: 8
        text: root.title
        font.pixelSize: 13
        color: TKPalette.textTertiary
    }
    Repeater {
        model: root.rows
        Loader {
            required property var modelData
            width: root.width
            sourceComponent: root.delegate
            onLoaded: item.entry = modelData
        }
    }
}
