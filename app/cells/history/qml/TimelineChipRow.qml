import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// The cells a version changed, as tappable names: one row when it fits, else a row that scrolls
// sideways (no indicators); "+N" after them for the cells left out.
Item {
    id: root
    property var items: []
    property int more: 0
    signal tapped(string id, string name)
    implicitHeight: chips.implicitHeight
    clip: true

    Flickable {
        anchors.fill: parent
        contentWidth: chips.implicitWidth
        contentHeight: chips.implicitHeight
        interactive: chips.implicitWidth > width
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        Row {
            id: chips
            spacing: 8
            Repeater {
                model: root.items
                delegate: AbstractButton {
                    id: chip
                    required property var modelData
                    objectName: "timelineChip-" + modelData.id
                    implicitWidth: chipLabel.implicitWidth
                    implicitHeight: chipLabel.implicitHeight + 2
                    Accessible.name: modelData.name
                    onClicked: root.tapped(modelData.id, modelData.name)
                    contentItem: Text {
                        id: chipLabel
                        text: chip.modelData.name
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.underline: chip.hovered
                        color: TKPalette.accent
                    }
                }
            }
            Text {
                visible: root.more > 0
                text: "+" + root.more
                font.pixelSize: 13
                color: TKPalette.textTertiary
            }
        }
    }
}
