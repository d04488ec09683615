import QtQuick
import Tarvik.Shell

// Binds the key of every row of the shortcut table; a press publishes the row on the coordinator.
Item {
    id: bindings
    visible: false

    Instantiator {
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
