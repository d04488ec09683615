import QtQuick
import Tarvik.Kit

// One breakdown: its heading over a card of rows, a divider under every row but the last. Each row
// is `delegate` made with `entry` set to the row's values.
Column {
    id: root
    property string title
    property var rows: []
    property Component delegate
    visible: root.rows.length > 0
    width: parent ? parent.width : implicitWidth
    spacing: 12

    Text {
        x: 8
        text: root.title
        font.pixelSize: 13
        color: TKPalette.textTertiary
    }
    Rectangle {
        width: parent.width
        height: list.implicitHeight
        radius: 16
        color: TKPalette.secondaryBackground
        border.width: 1
        border.color: TKPalette.border
        clip: true
        Column {
            id: list
            width: parent.width
            Repeater {
                model: root.rows
                Column {
                    required property var modelData
                    required property int index
                    width: list.width
                    Loader {
                        width: parent.width
                        sourceComponent: root.delegate
                        onLoaded: item.entry = modelData
                    }
                    Rectangle {
                        visible: index < root.rows.length - 1
                        width: parent.width
                        height: 1
                        color: TKPalette.border
                    }
                }
            }
        }
    }
}
