import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A switch in the program's look: an accent pill with the knob at the right when on, a grey one
// when off, whatever the window's palette. Its text, if any, stands to the right of the pill.
Switch {
    id: toggle
    indicator: Rectangle {
        implicitWidth: 44
        implicitHeight: 26
        x: toggle.mirrored ? toggle.width - width - toggle.rightPadding : toggle.leftPadding
        y: toggle.topPadding + (toggle.availableHeight - height) / 2
        radius: 13
        color: toggle.checked ? TKPalette.accentBlue : Theme.withAlpha(TKPalette.textTertiary, 0.35)
        opacity: toggle.enabled ? 1 : 0.45
        Rectangle {
            x: toggle.checked ? parent.width - width - 2 : 2
            y: 2
            width: 22
            height: 22
            radius: 11
            color: "white"
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
}
