import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A menu entry with its symbol before the text.
MenuItem {
    id: item
    property string symbol

    contentItem: Row {
        spacing: 8
        leftPadding: 4
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: item.symbol
            size: 14
            color: item.enabled ? TKPalette.textPrimary : TKPalette.textTertiary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: item.enabled ? TKPalette.textPrimary : TKPalette.textTertiary
        }
    }
}
