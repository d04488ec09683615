import QtQuick
import Panewright

// The hairline between rows, inset from the leading edge.
Item {
    property int inset: 12
    implicitHeight: 1
    Rectangle {
        x: parent.inset
        width: Math.max(0, parent.width - parent.inset)
        height: 1
        color: ListPalette.divider
        opacity: 0.5
    }
}
