import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A round colour button; the ring shows the current accent.
AbstractButton {
    id: root
    property string hex
    property bool on: false
    property color fill
    objectName: "swatch-" + root.hex
    Accessible.name: root.hex
    padding: 4
    implicitWidth: 34
    implicitHeight: 34
    background: Rectangle {
        radius: width / 2
        color: "transparent"
        border.width: 1.5
        border.color: root.on ? TKPalette.textPrimary : "transparent"
    }
    contentItem: Rectangle {
        radius: width / 2
        color: root.fill
    }
}
