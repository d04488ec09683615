import QtQuick
import Tarvik.Kit

// A picture named by URL, through the shared image cache. `placeholder` is drawn while there is
// nothing to show (no URL, or while loading, when the whole view is transparent) and `failure`
// when the load failed; both default to nothing. A freshly loaded picture fades in over 0.25 s.
Item {
    id: root
    property url url
    property Component placeholder
    property Component failure
    property alias fillMode: view.fillMode
    property alias cornerRadius: view.cornerRadius
    readonly property alias phase: view.phase

    opacity: view.loaded ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.InQuad } }

    CachedImageView {
        id: view
        anchors.fill: parent
        url: root.url
        visible: view.phase === CachedImageView.Success
    }
    Loader {
        anchors.fill: parent
        sourceComponent: view.phase === CachedImageView.Failure ? root.failure
                       : view.phase === CachedImageView.Empty ? root.placeholder : null
    }
}
