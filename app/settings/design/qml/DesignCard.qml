import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A selectable card: the whole rounded rectangle takes presses; on draws a 1.5-point ink border.
AbstractButton {
    id: root
    property bool on: false
    default property alias content: body.data
    padding: 10
    implicitHeight: body.implicitHeight + 20
    Accessible.role: Accessible.Button
    Accessible.checkable: true
    Accessible.checked: root.on
    background: Rectangle {
        radius: 10
        color: TKPalette.secondaryBackground
        border.width: root.on ? 1.5 : 1
        border.color: root.on ? TKPalette.textPrimary : TKPalette.border
    }
    contentItem: Column {
        id: body
        spacing: 6
    }
}
