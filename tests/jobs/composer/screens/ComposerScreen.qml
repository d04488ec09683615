import QtQuick
import Tarvik.Kit
import Tarvik.Jobs

// The composer at the foot of a page.
Rectangle {
    id: root
    required property JobComposerModel composer
    color: TKPalette.background
    JobComposerView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        composer: root.composer
    }
}
