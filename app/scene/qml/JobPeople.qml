import QtQuick
import Tarvik.Kit
import Tarvik.Scene

// Who started a job and which agent runs it: the person's initial over the agent's symbol, each
// circle drawn only when the job names it.
Row {
    id: root
    property jobCardLook look
    property real size: 20

    spacing: size * -0.35

    Rectangle {
        visible: root.look.hasUser
        z: 2
        readonly property color tint: TKPalette.avatarColors[root.look.userColorIndex]
        width: root.size
        height: root.size
        radius: width / 2
        color: Theme.withAlpha(tint, 0.3)
        Text {
            anchors.centerIn: parent
            text: root.look.userInitial
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Math.max(1, Math.round(root.size * 0.5))
            font.weight: Font.DemiBold
            color: parent.tint
        }
    }
    Rectangle {
        visible: root.look.hasAgent
        z: 1
        readonly property color tint: Theme.hexColor(root.look.agentColorHex)
        width: root.size
        height: root.size
        radius: width / 2
        color: Theme.withAlpha(tint, 0.15)
        SymbolIcon {
            anchors.centerIn: parent
            name: root.look.agentIcon
            size: root.size * 0.45
            font.weight: Font.Medium
            color: parent.tint
        }
    }
}
