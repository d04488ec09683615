import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// The placeholder row of a scene list that is still loading: it pulses between full and half
// opacity, one second each way, while it is shown.
Item {
    id: root
    implicitHeight: 36
    implicitWidth: 200
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Loading")

    SequentialAnimation on opacity {
        loops: Animation.Infinite
        running: root.visible
        NumberAnimation { from: 1; to: 0.5; duration: 1000; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 0.5; to: 1; duration: 1000; easing.type: Easing.InOutQuad }
    }

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Rectangle {
            implicitWidth: 28
            implicitHeight: 28
            radius: 8
            color: TKPalette.surface
        }
        ColumnLayout {
            spacing: 4
            Rectangle { implicitWidth: 100; implicitHeight: 14; radius: 4; color: TKPalette.surface }
            Rectangle { implicitWidth: 60; implicitHeight: 10; radius: 4; color: TKPalette.surface }
        }
        Item { Layout.fillWidth: true }
    }
}
