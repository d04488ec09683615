import QtQuick
import Tarvik.Kit
import Tarvik.Jobs

// The text field in a composer's input row: a plus button at the left, send controls at the right.
Rectangle {
    id: root
    required property ComposerTextInputModel input
    required property bool fullWidth
    required property real fakeWindowHeight
    color: TKPalette.background

    Rectangle {
        anchors.fill: parent
        anchors.margins: 16
        radius: 20
        color: TKPalette.secondaryBackground
        border.width: 1
        border.color: TKPalette.border

        ComposerLayout {
            id: row
            x: 12
            y: 10
            width: parent.width - 24
            height: implicitHeight
            fullWidth: root.fullWidth
            spacing: 8

            Rectangle {
                implicitWidth: 32
                implicitHeight: 32
                radius: 16
                color: TKPalette.surface
                SymbolIcon { anchors.centerIn: parent; name: "plus"; size: 16; color: TKPalette.textSecondary }
            }
            ComposerTextInput {
                input: root.input
                windowHeight: root.fakeWindowHeight
            }
            Row {
                spacing: 8
                Rectangle {
                    width: 72
                    height: 32
                    radius: 16
                    color: TKPalette.surface
                    Text { anchors.centerIn: parent; text: "Agent"; font.pixelSize: 12; color: TKPalette.textSecondary }
                }
                Rectangle {
                    width: 32
                    height: 32
                    radius: 16
                    color: TKPalette.accent
                    SymbolIcon { anchors.centerIn: parent; name: "arrow.up"; size: 16; color: "white" }
                }
            }
        }
    }
}
