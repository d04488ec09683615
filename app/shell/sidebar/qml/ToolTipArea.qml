import QtQuick
import QtQuick.Controls

// The hover help of a control, shown after the usual delay while `shown`.
Item {
    id: area
    property bool shown: false
    property string text
    anchors.fill: parent
    ToolTip.visible: area.shown && area.text.length > 0
    ToolTip.delay: 600
    ToolTip.text: area.text
}
