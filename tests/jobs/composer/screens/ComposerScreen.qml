import QtQuick
import Tarvik.Kit
import Tarvik.Jobs

// The composer at the foot of a page.
Rectangle {
    id: root
    required property JobComposerModel composer
    // "agent", "schedule" or "plus": that picker (or the plus menu) is open; "delete": the question
    // before the edited scheduled job is deleted.
    property string picker: ""
    color: TKPalette.background
    JobComposerView {
        id: view
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        composer: root.composer
    }
    // Opened once the screen is in its window.
    Timer {
        interval: 1
        running: root.picker.length > 0 && root.Window.window !== null
        onTriggered: root.picker === "agent" ? view.openAgentPicker()
                   : root.picker === "plus" ? view.openPlusMenu()
                   : root.picker === "delete" ? view.openDeleteConfirmation() : view.openSchedulePicker()
    }
}
