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

    contentItem: Item {
        Rectangle {
            visible: button.floating
            anchors.centerIn: parent
            width: 30
            height: 30
            radius: 15
            color: Theme.withAlpha(TKPalette.surface, 0.8)
            border.color: Theme.withAlpha(TKPalette.border, 0.55)
            border.width: 1
        }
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
