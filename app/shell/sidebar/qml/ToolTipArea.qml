import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// The hover help of a control, shown after the usual delay while `shown`. The tip is made the first
// time it is to show, and kept after: most controls are never hovered over.
Item {
    id: area
    property bool shown: false
    property string text
    // How long the pointer rests before the tip shows, in ms.
    property int delay: 600
    anchors.fill: parent
    Loader {
        anchors.fill: parent
        active: false
        readonly property bool wanted: area.shown && area.text.length > 0
        onWantedChanged: if (wanted) active = true
        sourceComponent: KitToolTip {
            visible: area.shown && area.text.length > 0
            text: area.text
            delay: area.delay
        }
    }
}
