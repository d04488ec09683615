import QtQuick
import Tarvik.Kit

// An account's round picture, or its placeholder: a cloud for the built-in server, a rack for any
// other server.
Item {
    id: root
    property string url
    property bool isCloud: false
    property real symbolSize: 16

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.isCloud ? Theme.withAlpha(TKPalette.accent, 0.15) : TKPalette.surface
        border.width: root.isCloud ? 0 : 1
        border.color: TKPalette.border
        visible: image.phase !== CachedImageView.Success
        SymbolIcon {
            anchors.centerIn: parent
            name: root.isCloud ? "cloud.fill" : "server.rack"
            size: root.symbolSize
            color: root.isCloud ? TKPalette.accent : TKPalette.textTertiary
        }
    }
    CachedAsyncImage {
        id: image
        anchors.fill: parent
        url: root.url
        fillMode: Image.PreserveAspectCrop
        cornerRadius: width / 2
        visible: root.url.length > 0
    }
}
