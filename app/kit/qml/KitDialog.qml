import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A dialog (a title, a message and its buttons, accepted or rejected) with the frame of every
// sheet of the program (KitSheet): it keeps the pointer and takes the keys while it shows, sits in
// the middle of the window unless `centred` is off, closes by Escape and by a click beside it only
// where `closesOnClickBeside` says so, on the palette's surface with a rounded edge.
Dialog {
    id: dialog
    property bool closesOnEscape: true
    property bool closesOnClickBeside: false
    property bool centred: true
    property real radius: 14
    property color fill: TKPalette.surface
    property color edge: TKPalette.border

    readonly property PointerLayer pointerLayer: PointerLayer { modal: true }
    modal: true
    focus: true
    anchors.centerIn: dialog.centred ? Overlay.overlay : undefined
    closePolicy: (dialog.closesOnEscape ? Popup.CloseOnEscape : Popup.NoAutoClose)
                 | (dialog.closesOnClickBeside ? Popup.CloseOnPressOutside : Popup.NoAutoClose)
    background: Rectangle {
        radius: dialog.radius
        color: dialog.fill
        border.color: dialog.edge
    }
}
