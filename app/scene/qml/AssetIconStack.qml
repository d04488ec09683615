import QtQuick
import Tarvik.Kit
import Tarvik.Scene

// The cells a job touched as overlapping circles (each on top of the next), the first `maxIcons`
// of them, then a "+n" circle for the rest under them.
Row {
    id: root
    property jobCardLook look
    property real iconSize: 20
    property int maxIcons: 3
    property real iconFontRatio: 0.42
    readonly property var icons: look.stackIcons(maxIcons)
    readonly property int hidden: look.hiddenIcons(maxIcons)

    spacing: iconSize * -0.35

    Repeater {
        visible: false // draws nothing; its delegates are its parent's children
        model: root.icons
        delegate: Rectangle {
            id: circle
            required property var modelData
            required property int index
            readonly property color tint: Theme.hexColor(modelData.colorHex)
            z: root.maxIcons - index
            width: root.iconSize
            height: root.iconSize
            radius: width / 2
            color: Theme.withAlpha(tint, 0.15)
            SymbolIcon {
                anchors.centerIn: parent
                name: circle.modelData.symbol
                size: root.iconSize * root.iconFontRatio
                font.weight: Font.Medium
                color: circle.tint
            }
        }
    }
    Rectangle {
        visible: root.hidden > 0
        z: 0
        width: root.iconSize
        height: root.iconSize
        radius: width / 2
        color: TKPalette.surface
        Text {
            anchors.centerIn: parent
            text: qsTr("+%L1").arg(root.hidden)
            font.family: Theme.fontFamily
            font.pixelSize: Math.max(1, Math.round(root.iconSize * 0.36))
            font.weight: Font.DemiBold
            color: TKPalette.textTertiary
        }
    }
}
