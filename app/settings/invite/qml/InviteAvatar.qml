import QtQuick
import Tarvik.Kit

// A person's picture in a circle; their initials on a plain circle while it loads, when it fails or
// without an http(s) address.
Item {
    id: root
    property real size: 40
    property string initials
    property string avatarUrl
    property color initialsColor: TKPalette.textPrimary
    width: root.size
    height: root.size
    Rectangle {
        anchors.fill: parent
        radius: root.size / 2
        visible: photo.status !== Image.Ready
        color: TKPalette.surface
        Text {
            anchors.centerIn: parent
            text: root.initials
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: root.initialsColor
        }
    }
    Image {
        id: photo
        anchors.fill: parent
        visible: status === Image.Ready
        source: /^https?:\/\/\S+$/.test(root.avatarUrl) ? root.avatarUrl : ""
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize: Qt.size(root.size * 2, root.size * 2)
    }
}
