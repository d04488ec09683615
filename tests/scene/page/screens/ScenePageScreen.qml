import QtQuick
import Tarvik.Kit
import Tarvik.Scene

// A scene page filling the window, on the model the stage made. In the split view's detail column
// the page paints no background of its own and lies on the window, which the program clears to the
// palette's background: the picture stands it on the same colour.
Rectangle {
    property alias page: scenePage.page
    property alias docksJobs: scenePage.docksJobs

    anchors.fill: parent
    color: TKPalette.background

    ScenePage {
        id: scenePage
        anchors.fill: parent
    }
}
