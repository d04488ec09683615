import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic.impl

// The busy indicator every screen uses: the Basic style's, turning the same and fading in and out
// over a quarter second as it starts and stops, with the fade run by a plain animation instead of
// the style's animator.
//
// An animator stops at once when its item leaves the window. An indicator dropped a moment after
// it started fading in (one made for a load that ends at once, as a Loader's item or on a page that
// goes) could so stop before Qt 6.4's animation timer had taken in its start; if the timer had just
// been told to stop as well (every other animation having ended), it stayed running with nothing to
// animate, and the window drew frames without end. A plain animation runs on until the item is
// deleted, which comes after its start has been taken in.
BusyIndicator {
    id: control

    contentItem: BusyIndicatorImpl {
        implicitWidth: 48
        implicitHeight: 48

        pen: control.palette.dark
        fill: control.palette.dark

        running: control.running
        opacity: control.running ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
    }
}
