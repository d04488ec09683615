import QtQuick
import Tarvik.Kit

// A picture by URL in a circle's place: the separator-coloured circle while it loads or when it
// fails, the picture (cropped to the square) once loaded.
Item {
    id: root
    property url url

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.withAlpha(TKPalette.border, 0.3)
    }
    CachedAsyncImage {
        anchors.fill: parent
        url: root.url
        fillMode: Image.PreserveAspectCrop
    }
}
