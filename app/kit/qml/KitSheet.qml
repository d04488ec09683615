import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// Every modal sheet, dialog and confirmation of the program. It keeps the pointer while it shows
// (its PointerLayer, which a sheet cannot leave out) and takes the keys as it opens; it sits in
// the middle of the window unless `centred` is off (then its x and y place it, docked beside what
// opened it); Escape closes it, and a click beside it only where `closesOnClickBeside` says the
// sheet allows that; its panel is the palette's surface with a rounded edge.
//
//   KitSheet {
//       id: sheet
//       width: 400
//       padding: 22
//       contentItem: Column { ... }
//   }
Popup {
    id: sheet
    property bool closesOnEscape: true
    property bool closesOnClickBeside: false
    property bool centred: true
    property real radius: 14
    property color fill: TKPalette.surface
    property color edge: TKPalette.border

    readonly property PointerLayer pointerLayer: PointerLayer { modal: true }
    modal: true
    focus: true
    anchors.centerIn: sheet.centred ? Overlay.overlay : undefined
    closePolicy: (sheet.closesOnEscape ? Popup.CloseOnEscape : Popup.NoAutoClose)
                 | (sheet.closesOnClickBeside ? Popup.CloseOnPressOutside : Popup.NoAutoClose)
    background: Rectangle {
        radius: sheet.radius
        color: sheet.fill
        border.color: sheet.edge
    }
}
