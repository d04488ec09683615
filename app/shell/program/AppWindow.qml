import QtQuick
import Tarvik.Shell
import Tarvik.Scene

// The program's window: the shell's window, whose detail column shows the page of the selected
// scene. One page follows the selection from scene to scene.
Main {
    detailPage: Component {
        ScenePage {
            sceneId: Shell.main ? Shell.main.selectedSceneId : ""
            worldId: Shell.main ? Shell.main.selectedWorldId : ""
            docksJobs: true
        }
    }
}
