import QtQuick
import Tarvik.Kit

// A row of key caps; lit caps take the accent.
Row {
    id: row
    property var caps: []
    property bool lit: false
    spacing: 4

    Repeater {
        model: row.caps
        delegate: Rectangle {
            required property string modelData
            implicitWidth: Math.max(22, label.implicitWidth + 12)
            implicitHeight: 22
            radius: 6
            color: TKPalette.surface
            border.width: 1
            border.color: row.lit ? Theme.withAlpha(TKPalette.accent, 0.6) : TKPalette.border
            Behavior on border.color {
                ColorAnimation {
                    duration: 180
                    easing.type: Easing.OutQuad
                }
            }
            Rectangle { // the lit top half of the face
                anchors.fill: parent
                anchors.margins: 1
                radius: 5
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: Qt.rgba(1, 1, 1, 0.1)
                    }
                    GradientStop {
                        position: 0.5
                        color: "transparent"
                    }
                }
            }
            Text {
                id: label
                anchors.centerIn: parent
                text: parent.modelData
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: row.lit ? TKPalette.accent : TKPalette.textPrimary
            }
        }
    }
}
