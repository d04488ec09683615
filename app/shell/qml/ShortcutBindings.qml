import QtQuick
import Tarvik.Shell

// Binds the key of every row of the shortcut table; a press publishes the row on the coordinator.
// The keys are bound once the window's first frame is on screen (a person presses them once the
// window shows): the first frame waits for none of them.
Item {
    id: bindings
    visible: false

    FirstFrame {
        id: firstFrame
        window: bindings.Window.window
    }

    Instantiator {
        active: firstFrame.shown
        model: ["file", "view", "compose", "go", "help"]
        delegate: Instantiator {
            required property string modelData
            model: Shell.menuRows(modelData)
            delegate: Shortcut {
                required property var modelData
                sequence: modelData.sequence
                context: Qt.WindowShortcut
                onActivated: Shell.navigation.publishShortcut(modelData.id)
            }
        }
    }
}
