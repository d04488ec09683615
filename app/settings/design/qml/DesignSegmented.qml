import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A segmented choice: items [{id, name}]; the segment whose id is `selection` is raised.
Rectangle {
    id: root
    property var items: []
    property string selection
    signal picked(string id)
    radius: 8
    color: TKPalette.secondaryBackground
    border.width: 1
    border.color: TKPalette.border
    implicitWidth: row.implicitWidth + 4
    implicitHeight: row.implicitHeight + 4
    Row {
        id: row
        x: 2
        y: 2
        Repeater {
            model: root.items
            delegate: AbstractButton {
                id: segment
                required property var modelData
                readonly property bool selected: segment.modelData.id === root.selection
                objectName: "segment-" + segment.modelData.id
                Accessible.name: segment.modelData.name
                padding: 0
                implicitWidth: label.implicitWidth + 20
                implicitHeight: label.implicitHeight + 10
                background: Rectangle {
                    radius: 6
                    color: segment.selected ? TKPalette.surface : "transparent"
                }
                contentItem: Text {
                    id: label
                    text: segment.modelData.name
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: segment.selected ? TKPalette.textPrimary : TKPalette.textSecondary
                }
                onClicked: root.picked(segment.modelData.id)
            }
        }
    }
}
