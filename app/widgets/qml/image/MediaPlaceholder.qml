import QtQuick
import Tarvik.Kit

// What a media view shows in place of a picture it does not have: a symbol and an optional line.
Item {
    id: root
    property string symbol: "photo"
    property string message
    property color tint: TKPalette.textTertiary

    Column {
        anchors.centerIn: parent
        width: parent.width - 16
        spacing: 4
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.symbol
            size: Math.max(14, Math.min(28, root.height / 4))
            color: root.tint
        }
        Text {
            visible: root.message.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.message
            elide: Text.ElideRight
            color: root.tint
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }
}
