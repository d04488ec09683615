import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// A borderless text button with a leading symbol in the accent colour.
Item {
    id: button
    property string symbol
    property string text
    property string help
    signal activated()
    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(24, row.implicitHeight)
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: button.text
    Keys.onSpacePressed: button.activated()
    Keys.onReturnPressed: button.activated()
    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 6
        SymbolIcon { name: button.symbol; size: 13; color: TKPalette.accent }
        Text { text: button.text; font.pixelSize: 13; color: TKPalette.accent }
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: 6
        color: "transparent"
        border.width: button.activeFocus ? 2 : 0
        border.color: TKPalette.accent
    }
    // An exclusive grab: the tap never reaches what lies under the button.
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: button.activated()
    }
    HoverHandler { id: hover }
    ToolTipArea { shown: hover.hovered; text: button.help }
}
