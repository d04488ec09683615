import QtQuick
import Tarvik.Scene

// A scene page filling the window, on the model the stage made.
ScenePage {
    anchors.fill: parent
}
