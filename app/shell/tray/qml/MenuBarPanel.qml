import QtQuick
import QtQuick.Window
import Tarvik.Kit
import Tarvik.Shell

// The tray panel's window: frameless, 380 × 680, rounded, moved by dragging its background;
// Esc hides it.
Window {
    id: panel
    required property MenuBarViewModel view
    width: 380
    height: 680
    color: "transparent"
    title: qsTr("Tarvik")

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: TKPalette.background
        border.width: 1
        border.color: TKPalette.border
        clip: true
        DragHandler {
            target: null
            onActiveChanged: if (active) panel.startSystemMove()
        }
        MenuBarView {
            anchors.fill: parent
            anchors.margins: 1
            view: panel.view
            jobCard: Shell.jobCard
            scenePage: Shell.panelScenePage
        }
    }
    Shortcut {
        sequence: "Esc"
        onActivated: panel.view.closePanel()
    }
}
