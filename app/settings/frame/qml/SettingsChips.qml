import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A row of chips of which one is chosen. `items` is [{id, name}]; a click writes `selection` and
// reports `picked(id)`, the chosen chip too.
Row {
    id: root
    property var items: []
    property var selection
    signal picked(var id)
    spacing: 6

    Repeater {
        model: root.items
        AbstractButton {
            id: chip
            required property var modelData
            readonly property bool selected: chip.modelData.id === root.selection
            Accessible.name: chip.modelData.name
            padding: 0
            implicitWidth: label.implicitWidth + 24
            implicitHeight: label.implicitHeight + 12
            onClicked: {
                root.selection = chip.modelData.id;
                root.picked(chip.modelData.id);
            }
            background: Rectangle {
                radius: height / 2
                color: TKPalette.surface
                border.width: chip.selected ? 1.5 : 1
                border.color: chip.selected ? TKPalette.textPrimary : TKPalette.border
            }
            contentItem: Text {
                id: label
                text: chip.modelData.name
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: chip.selected ? Font.Medium : Font.Normal
                color: chip.selected ? TKPalette.textPrimary : TKPalette.textSecondary
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
