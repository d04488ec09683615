import QtQuick
import Tarvik.Settings

// The scene settings sheet filling the window, on the model the fixture made.
SceneSettingsSheet {
    anchors.fill: parent
}
