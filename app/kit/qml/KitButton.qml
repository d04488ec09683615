import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A text button of the kit: plain (text in a colour) or prominent (filled with a tint), with an
// optional symbol before its text.
AbstractButton {
    id: root
    property string symbol
    property bool prominent: false
    property bool small: false
    property color tint: TKPalette.accent
    property color textColor: root.prominent ? (Theme.dark ? "#111111" : "white") : TKPalette.textPrimary
    implicitWidth: label.implicitWidth + (glyph.visible ? glyph.width + 5 : 0) + (root.prominent ? (root.small ? 20 : 28) : 16)
    implicitHeight: root.small ? 26 : 32
    focusPolicy: Qt.StrongFocus
    Accessible.name: root.text
    Accessible.role: Accessible.Button

    contentItem: Item {
        opacity: root.enabled ? (root.down ? 0.7 : 1) : 0.45
        Row {
            anchors.centerIn: parent
            spacing: 5
            SymbolIcon {
                id: glyph
                visible: root.symbol.length > 0
                anchors.verticalCenter: parent.verticalCenter
                width: visible ? (root.small ? 12 : 13) : 0
                name: root.symbol
                size: root.small ? 12 : 13
                color: root.textColor
            }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font.pixelSize: root.small ? 12 : 13
                font.weight: root.prominent ? Font.DemiBold : Font.Normal
                color: root.textColor
            }
        }
    }
    background: Rectangle {
        radius: root.small ? 7 : 8
        color: root.prominent ? (root.enabled ? root.tint : Theme.withAlpha(root.tint, 0.4))
                              : (root.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.06) : "transparent")
        border.width: root.visualFocus ? 2 : 0
        border.color: TKPalette.accentBlueAdaptive
    }
}
