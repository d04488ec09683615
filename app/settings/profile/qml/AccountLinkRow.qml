import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// A row that opens a web page of the account: a symbol, its text and the outward arrow.
AbstractButton {
    id: root
    property string symbol
    width: parent ? parent.width : 0
    implicitHeight: visible ? 48 : 0
    Accessible.name: root.text
    Accessible.role: Accessible.Link
    background: Rectangle {
        color: root.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.04) : "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: TKPalette.accentBlueAdaptive
    }
    contentItem: RowLayout {
        spacing: 12
        SymbolIcon { name: root.symbol; size: 17; color: TKPalette.accent }
        Label {
            Layout.fillWidth: true
            text: root.text
            font.pixelSize: 16
            color: TKPalette.textPrimary
        }
        SymbolIcon { name: "arrow.up.forward"; size: 12; color: TKPalette.textTertiary }
    }
}
