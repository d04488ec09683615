import QtQuick
import QtMultimedia
import Tarvik.Kit
import Tarvik.Widgets

// The player of a video payload, made once the user asks for it: it starts playing as it is made.
Item {
    id: panel
    required property url source
    signal closeRequested()

    MediaPlayer {
        id: player
        objectName: "videoPlayer"
        source: panel.source
        videoOutput: output
        audioOutput: AudioOutput {}
    }
    VideoOutput {
        id: output
        anchors.fill: parent
    }
    // The user asked for the player: it starts playing now.
    Component.onCompleted: player.play()

    Row {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 6
        spacing: 4
        ChromeButton {
            symbol: player.playbackState === MediaPlayer.PlayingState ? "pause.fill" : "play.fill"
            text: player.playbackState === MediaPlayer.PlayingState ? qsTr("Pause") : qsTr("Play")
            tint: "white"
            implicitWidth: 32
            implicitHeight: 32
            onClicked: player.playbackState === MediaPlayer.PlayingState ? player.pause() : player.play()
        }
        ChromeButton {
            symbol: "xmark"
            text: qsTr("Close Player")
            tint: "white"
            implicitWidth: 32
            implicitHeight: 32
            onClicked: {
                player.stop();
                panel.closeRequested();
            }
        }
    }
    Text {
        visible: player.error !== MediaPlayer.NoError
        anchors.centerIn: parent
        width: parent.width - 24
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTr("This video cannot be played.")
        color: "#CCFFFFFF"
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }
}
