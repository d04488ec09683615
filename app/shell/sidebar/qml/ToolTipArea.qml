import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// The hover help of a control, shown after the usual delay while `shown`.
Item {
    id: area
    property bool shown: false
    property string text
    anchors.fill: parent
    KitToolTip {
        visible: area.shown && area.text.length > 0
        text: area.text
        delay: 600
    }
}
