import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A menu entry with its symbol before the text; a destructive one draws in the error tone.
MenuItem {
    id: item
    property string symbol
    property bool destructive: false
    readonly property color tone: !item.enabled ? TKPalette.textTertiary
                                                : item.destructive ? TKPalette.error : TKPalette.textPrimary

    contentItem: Row {
        spacing: 8
        leftPadding: 4
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: item.symbol
            size: 14
            color: item.tone
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: item.tone
        }
    }
}
