import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// Equal segments side by side, one of them chosen. `options` are the segments' titles; a click on
// another segment reports `picked(index)`, and the presenter sets `current`. Left and right move
// the choice while the control has the focus.
FocusScope {
    id: root
    property var options: []
    property int current: 0
    signal picked(int index)
    implicitWidth: Math.max(240, row.implicitWidth)
    implicitHeight: 32
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTabList

    Keys.onLeftPressed: if (root.current > 0) root.picked(root.current - 1)
    Keys.onRightPressed: if (root.current < root.options.length - 1) root.picked(root.current + 1)

    Rectangle {
        anchors.fill: parent
        radius: 9
        color: Theme.withAlpha(TKPalette.textPrimary, 0.07)
        border.width: root.activeFocus ? 2 : 0
        border.color: TKPalette.accentBlueAdaptive
    }
    Row {
        id: row
        anchors.fill: parent
        anchors.margins: 2
        Repeater {
            model: root.options
            AbstractButton {
                id: segment
                required property int index
                required property string modelData
                readonly property bool chosen: segment.index === root.current
                objectName: "segment." + segment.modelData
                width: row.width / Math.max(1, root.options.length)
                height: row.height
                focusPolicy: Qt.NoFocus
                Accessible.name: segment.modelData
                Accessible.role: Accessible.PageTab
                Accessible.checked: segment.chosen
                onClicked: if (!segment.chosen) root.picked(segment.index)
                background: Rectangle {
                    radius: 7
                    color: segment.chosen ? TKPalette.surface : "transparent"
                    border.width: segment.chosen ? 1 : 0
                    border.color: TKPalette.border
                }
                contentItem: Text {
                    text: segment.modelData
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 13
                    font.weight: segment.chosen ? Font.DemiBold : Font.Normal
                    color: TKPalette.textPrimary
                    elide: Text.ElideRight
                }
            }
        }
    }
}
