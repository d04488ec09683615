import QtQuick

// A SidebarSheetPlaceholder made the first time it is to show, and kept after (it closes as a
// sheet closes): a start with the program's sheets in place never shows one, and each is a sheet
// with its rows, made for nothing. It lies over its host, as the placeholder itself would.
Loader {
    id: loader
    property string title
    property bool shown: false
    signal dismissed()
    anchors.fill: parent
    active: false
    onShownChanged: if (loader.shown) loader.active = true
    Component.onCompleted: if (loader.shown) loader.active = true
    sourceComponent: SidebarSheetPlaceholder {
        title: loader.title
        shown: loader.shown
        onDismissed: loader.dismissed()
    }
}
