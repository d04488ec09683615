import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Jobs

// The anchors of the message being written, as a row of chips that scrolls sideways: a lettered
// badge, the cell's or item's symbol and name, and a remove button.
Item {
    id: root
    required property AnchorChipRowModel chips
    implicitHeight: 28
    implicitWidth: 400

    // Scrolls the row so its last chip shows (after an anchor was added at the end).
    function showLast() {
        list.positionViewAtEnd()
    }

    ListView {
        id: list
        anchors.fill: parent
        orientation: ListView.Horizontal
        spacing: 8
        leftMargin: 16
        rightMargin: 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.horizontal: null
        model: root.chips
        delegate: Rectangle {
            id: chip
            required property int index
            required property string badge
            required property string icon
            required property string chipColor
            required property string label
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            width: Math.min(200, content.implicitWidth + 11)
            height: content.implicitHeight + 8
            radius: height / 2
            color: TKPalette.surface
            Accessible.name: chip.label

            RowLayout {
                id: content
                anchors.fill: parent
                anchors.leftMargin: 3
                anchors.rightMargin: 8
                anchors.topMargin: 4
                anchors.bottomMargin: 4
                spacing: 4
                Rectangle {
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                    radius: 8
                    color: TKPalette.accent
                    Text {
                        anchors.centerIn: parent
                        text: chip.badge
                        color: "white"
                        font.pixelSize: 9
                        font.bold: true
                        font.family: Theme.monospaceFamily
                    }
                }
                SymbolIcon {
                    name: chip.icon
                    size: 10
                    color: Theme.hexColor(chip.chipColor)
                }
                Text {
                    Layout.fillWidth: true
                    text: chip.label
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: TKPalette.textSecondary
                }
                AbstractButton {
                    id: remove
                    Layout.preferredWidth: 14
                    Layout.preferredHeight: 14
                    Accessible.name: qsTr("Remove anchor %1").arg(chip.label)
                    Accessible.role: Accessible.Button
                    focusPolicy: Qt.StrongFocus
                    onClicked: root.chips.remove(chip.index)
                    background: Rectangle {
                        radius: 7
                        color: TKPalette.surface
                        border.width: remove.visualFocus ? 2 : 1
                        border.color: remove.visualFocus ? TKPalette.accentBlueAdaptive : TKPalette.border
                    }
                    contentItem: SymbolIcon {
                        name: "xmark"
                        size: 8
                        font.bold: true
                        color: TKPalette.textTertiary
                    }
                }
            }
        }
    }
}
