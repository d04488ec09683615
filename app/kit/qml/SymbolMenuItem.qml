import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A menu entry with its symbol before the text, in the palette's colours (so in the dark appearance
// where the window is dark); a destructive one draws in the error tone. No symbol: the text alone,
// in line with the others.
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
            width: 14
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
    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 28
        radius: 6
        color: item.highlighted ? Theme.withAlpha(TKPalette.textPrimary, 0.08) : "transparent"
    }
}
