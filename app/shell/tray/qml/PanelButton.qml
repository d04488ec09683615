import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// A plain button of the tray panel's header: a symbol with an optional label.
Item {
    id: button
    property string symbol
    property string text
    property string help
    property real symbolSize: 12
    property color tint: TKPalette.textSecondary
    signal activated()
    implicitWidth: Math.max(24, row.implicitWidth + 4)
    implicitHeight: 28
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: button.text.length > 0 ? button.text : button.help
    Keys.onSpacePressed: button.activated()
    Keys.onReturnPressed: button.activated()
    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 4
        SymbolIcon { name: button.symbol; size: button.symbolSize; font.weight: Font.Medium; color: button.tint }
        Text {
            visible: button.text.length > 0
            text: button.text
            font.pixelSize: 12
            color: button.tint
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 6
        color: "transparent"
        border.width: button.activeFocus ? 2 : 0
        border.color: TKPalette.accent
    }
    TapHandler { onTapped: button.activated() }
    HoverHandler { id: hover }
    ToolTipArea { shown: hover.hovered; text: button.help }
}
