import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A video payload: its poster with a play button; the player is made only when the user asks for
// it, and nothing plays until then.
Item {
    id: root
    property widgetPayload payload
    // From a widget renderer: the payload, followed in C++ (a set `payload` is then ignored).
    property PayloadSource payloadSource: null
    property int size: WidgetSize.Medium
    // The view's own state: the player starts hidden.
    property bool playerShown: false
    clip: true
    implicitWidth: 320
    implicitHeight: 200

    VideoWidgetModel {
        id: video
        payload: root.payload
        payloadSource: root.payloadSource
        size: root.size
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "#111111"
    }

    CachedAsyncImage {
        id: poster
        visible: !root.playerShown
        anchors.fill: parent
        url: video.posterUrl
        Accessible.name: video.title || qsTr("Video")
    }

    MediaPlaceholder {
        anchors.fill: parent
        visible: !root.playerShown && video.posterUrl.length === 0
        symbol: "film"
        tint: "#8E8E90"
        message: video.playable ? "" : (root.size > WidgetSize.Row ? qsTr("No video") : "")
    }

    ChromeButton {
        visible: video.playable && !root.playerShown
        anchors.centerIn: parent
        symbol: "play.fill"
        symbolSize: root.size <= WidgetSize.Row ? 16 : 22
        tint: "white"
        text: qsTr("Play")
        background: Rectangle {
            radius: width / 2
            color: "#99000000"
            border.width: parent.visualFocus ? 2 : 0
            border.color: TKPalette.accent
        }
        onClicked: root.playerShown = true
    }

    Rectangle {
        visible: video.showsCaption && !root.playerShown
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: captions.implicitHeight + 16
        gradient: Gradient {
            GradientStop { position: 0; color: "#00000000" }
            GradientStop { position: 1; color: "#B3000000" }
        }
        Column {
            id: captions
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            Text {
                visible: video.title.length > 0
                width: parent.width
                text: video.title
                elide: Text.ElideRight
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
            }
            Text {
                visible: video.author.length > 0
                width: parent.width
                text: video.author
                elide: Text.ElideRight
                color: "#CCFFFFFF"
                font.family: Theme.fontFamily
                font.pixelSize: 11
            }
        }
    }

    // The player, by its address: Qt Multimedia loads with the first video played, not with the
    // window.
    Loader {
        id: player
        anchors.fill: parent
        active: root.playerShown && video.playable
        Component.onCompleted: setSource(Qt.resolvedUrl("VideoPlayerPanel.qml"), { source: video.source })
        onLoaded: item.source = Qt.binding(() => video.source)
        Connections {
            target: player.item
            function onCloseRequested() { root.playerShown = false }
        }
    }
}
