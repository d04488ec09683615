import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// The "…" button of a tile: 36 points in the header, 44 floating over the corner on a small
// translucent disc.
AbstractButton {
    id: button
    property real side: 36
    property bool floating: false

    implicitWidth: side
    implicitHeight: side
    Accessible.name: qsTr("More")

    // The disc is the content itself, so the button adds no empty item to every tile: a header's
    // button draws no disc (a rectangle with no colour and no border draws nothing).
    padding: floating ? (side - 30) / 2 : 0
    contentItem: Rectangle {
        radius: 15
        color: button.floating ? Theme.withAlpha(TKPalette.surface, 0.8) : "transparent"
        border.color: Theme.withAlpha(TKPalette.border, 0.55)
        border.width: button.floating ? 1 : 0
        SymbolIcon {
            anchors.centerIn: parent
            name: "ellipsis"
            size: 13
            font.weight: Font.Medium
            color: TKPalette.textTertiary
        }
    }
    // The focus ring, drawn only while the button has focus: every tile has this button.
    background: Rectangle {
        visible: button.visualFocus
        color: "transparent"
        radius: button.side / 2
        border.color: button.visualFocus ? TKPalette.accent : "transparent"
    }
}
