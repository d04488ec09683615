import QtQuick
import Tarvik.Jobs

Item {
    id: root
    property var urls: []
    property int index: 0
    ImageViewerSheet {
        urls: root.urls
        currentIndex: root.index
        visible: true
    }
}
