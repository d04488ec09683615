import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// An item of the sheet's menus: an optional symbol, the text and a check mark when chosen.
MenuItem {
    id: root
    property string symbol
    property bool checkedMark: false
    implicitHeight: 30
    Accessible.name: root.text

    contentItem: RowLayout {
        id: row
        spacing: 8
        SymbolIcon {
            visible: root.symbol.length > 0
            name: root.symbol
            size: 14
            color: TKPalette.textSecondary
        }
        Text {
            Layout.fillWidth: true
            text: root.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 13
            color: TKPalette.textPrimary
        }
        SymbolIcon {
            name: "checkmark"
            size: 14
            color: TKPalette.textPrimary
            opacity: root.checkedMark ? 1 : 0
        }
    }
    background: Rectangle {
        radius: 6
        color: root.highlighted ? Theme.withAlpha(TKPalette.textPrimary, 0.08) : "transparent"
    }
}
