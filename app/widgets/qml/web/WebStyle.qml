pragma Singleton
import QtQuick
import Tarvik.Kit

// The colours of web pages in cells, light and dark.
QtObject {
    readonly property color pageBackground: Theme.dark ? "#1E1C16" : "#F2EEE5"
    readonly property color fieldBackground: Theme.dark ? "#25231C" : "#FAF8F2"
    readonly property color secondaryText: Theme.dark ? "#97948C" : "#5F5F62"
    readonly property color tertiaryText: Theme.dark ? "#6C6961" : "#8E8E90"
    readonly property color divider: Theme.dark ? "#302D27" : "#DBD5C8"
    readonly property color warning: "#FF9500"
}
