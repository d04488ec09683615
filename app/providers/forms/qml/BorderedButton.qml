import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// A small bordered button with a symbol and a title.
AbstractButton {
    id: button
    property string symbol
    implicitWidth: row.implicitWidth + 20
    implicitHeight: 28
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: button.text
    contentItem: RowLayout {
        id: row
        spacing: 6
        SymbolIcon {
            visible: button.symbol.length > 0
            name: button.symbol
            size: 13
            color: TKPalette.accent
        }
        Text {
            text: button.text
            font.pixelSize: 12
            color: TKPalette.accent
        }
    }
    leftPadding: 10
    rightPadding: 10
    background: Rectangle {
        radius: 7
        color: button.down ? Theme.withAlpha(TKPalette.accent, 0.18) : Theme.withAlpha(TKPalette.accent, 0.08)
        border.width: button.visualFocus ? 2 : 1
        border.color: button.visualFocus ? TKPalette.accentBlueAdaptive : Theme.withAlpha(TKPalette.accent, 0.3)
    }
}
