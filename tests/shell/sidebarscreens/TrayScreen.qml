import QtQuick
import Tarvik.Kit
import Tarvik.Shell

// The tray panel's content on a desktop-coloured ground, framed as its window frames it.
Rectangle {
    id: frame
    required property MenuBarViewModel view
    color: TKPalette.textTertiary
    Rectangle {
        anchors.centerIn: parent
        width: 380
        height: 680
        radius: 14
        color: TKPalette.background
        border.width: 1
        border.color: TKPalette.border
        clip: true
        MenuBarView {
            anchors.fill: parent
            anchors.margins: 1
            view: frame.view
        }
    }
}
