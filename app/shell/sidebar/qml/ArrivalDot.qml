import QtQuick
import Tarvik.Kit

// Marks a world the user was recently added to (or to a scene in it).
Rectangle {
    implicitWidth: 7
    implicitHeight: 7
    radius: 3.5
    color: Theme.dynamicColor(Theme.activeTheme.accent, Theme.dark)
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("New")
}
