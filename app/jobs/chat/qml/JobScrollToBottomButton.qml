import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// The round button in the bottom trailing corner that scrolls the conversation to its end.
AbstractButton {
    id: root
    width: 36
    height: 36
    Accessible.name: qsTr("Scroll to bottom")
    scale: visible ? 1 : 0.8
    opacity: visible ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 160 } }
    Behavior on scale { NumberAnimation { duration: 160 } }
    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: -2
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.15)
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.withAlpha(Theme.dark ? "#25231C" : "#FAF8F2", 0.95)
            border.width: 1
            border.color: Theme.withAlpha(Theme.dark ? "#302D27" : "#DBD5C8", 0.5)
        }
    }
    contentItem: SymbolIcon {
        name: "arrow.down"
        size: 14
        color: Theme.dark ? "#97948C" : "#5F5F62"
        font.weight: Font.DemiBold
    }
}
