import QtQuick
import Tarvik.Kit
import Tarvik.Device

// The composer's lead slot while dictation runs: the waveform in its 64 × 32 frame beside the running
// time, on the bar's surface.
Rectangle {
    id: root
    property real level: 0
    color: TKPalette.background

    Rectangle {
        anchors.centerIn: parent
        width: 180
        height: 48
        radius: 24
        color: TKPalette.surface
        border.color: TKPalette.border

        Row {
            anchors.centerIn: parent
            spacing: 12
            VoiceWaveform {
                objectName: "waveform"
                width: 64
                height: 32
                level: root.level
                barCount: 7
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "0:05"
                font.pixelSize: 15
                color: TKPalette.textSecondary
            }
        }
    }
}
