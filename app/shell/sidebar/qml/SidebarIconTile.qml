import QtQuick
import Tarvik.Kit

// The rounded tile a sidebar row begins with: the tile colour faint behind the symbol, fainter
// still when archived.
Item {
    id: root
    property real side: 28
    property real symbolSize: 14
    property color tileColor: TKPalette.textSecondary
    property string symbol
    property bool archived: false
    implicitWidth: root.side
    implicitHeight: root.side

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: root.tileColor
        opacity: root.archived ? 0.08 : 0.15
    }
    SymbolIcon {
        anchors.centerIn: parent
        name: root.symbol
        size: root.symbolSize
        font.weight: Font.Medium
        color: root.tileColor
        opacity: root.archived ? 0.5 : 1
    }
}
