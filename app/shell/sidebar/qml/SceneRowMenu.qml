import QtQuick
import QtQuick.Controls
import Tarvik.Shell

// The context menu of a sidebar row: the entries the sidebar gives for an active or archived
// scene (or an archived world's "Unarchive"), each running its action on the row's id.
Menu {
    id: menu
    property SidebarModel sidebar
    property string targetId
    property var entries: []

    Instantiator {
        model: menu.entries
        delegate: MenuItem {
            required property var modelData
            text: modelData.title
            Accessible.name: modelData.title
            onTriggered: menu.sidebar.runMenuAction(modelData.id, menu.targetId)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
