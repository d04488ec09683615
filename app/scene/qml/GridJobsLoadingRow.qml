import QtQuick
import Tarvik.Kit

// The jobs strip while the scene's jobs load: a row of soft card outlines.
Row {
    id: root
    spacing: 8
    height: 120
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Loading jobs")

    Repeater {
        model: 3
        delegate: Rectangle {
            width: 200
            height: root.height
            radius: 12
            color: TKPalette.secondaryBackground
            border.color: Theme.withAlpha(TKPalette.border, 0.55)
            border.width: 1
            Column {
                x: 12
                y: 12
                spacing: 8
                Rectangle { width: 110; height: 9; radius: 4; color: Theme.withAlpha(TKPalette.surface, 0.9) }
                Rectangle { width: 150; height: 8; radius: 4; color: Theme.withAlpha(TKPalette.surface, 0.7) }
                Rectangle { width: 80; height: 8; radius: 4; color: Theme.withAlpha(TKPalette.surface, 0.6) }
            }
        }
    }
}
