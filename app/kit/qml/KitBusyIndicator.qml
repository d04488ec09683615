import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic.impl
import Tarvik.Kit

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
//
// It turns in `color`, a colour of the kit's, not in the window's palette: the window gives the
// palette's "dark" role the faint border colour, in which an indicator can hardly be seen. It draws
// across the whole size it is given: the style's padding of 6 on each side left a 16- or 20-point
// indicator (in a button, beside a line of text, in a row) a ring of a few points, which showed as
// nothing at all.
//
// With `fadesOut` false it goes at once as it stops, fading in all the same: for an indicator that
// stops only where nobody sees it (scrolled out of sight, its page hidden), whose fade would be a
// quarter second of frames that show nothing.
BusyIndicator {
    id: control
    property color color: TKPalette.textSecondary
    property bool fadesOut: true
    padding: 0

    contentItem: BusyIndicatorImpl {
        implicitWidth: 48
        implicitHeight: 48

        pen: control.color
        fill: control.color

        running: control.running
        opacity: control.running ? 1 : 0
        // Read as each new value is written (the target is set first): a stop that does not fade
        // takes its value at once, and ends a fade-in still under way. The Behavior's own target,
        // named without an id: an id under the deferred content item would have it made at once.
        Behavior on opacity {
            enabled: targetValue > 0 || control.fadesOut
            NumberAnimation { duration: 250 }
        }
    }
}
