import QtQuick
import Tarvik.Kit
import Tarvik.Scene

// Jobs in every state: as job tiles in a dense grid (each on a cell of the grid that holds it),
// then as medium job cards.
Rectangle {
    id: root
    required property JobCardSource source
    color: TKPalette.background

    Column {
        x: 16
        y: 16
        width: root.width - 32
        spacing: 24

        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: root.source.looks
                delegate: Rectangle {
                    id: cellBack
                    required property var modelData
                    width: 132
                    height: 96
                    radius: 12
                    color: TKPalette.secondaryBackground
                    JobTile {
                        anchors.fill: parent
                        look: cellBack.modelData
                        now: root.source.now
                        canSchedule: true
                    }
                }
            }
        }

        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: root.source.looks
                delegate: JobMediumCard {
                    required property var modelData
                    width: 200
                    look: modelData
                    now: root.source.now
                    canSchedule: true
                }
            }
        }
    }
}
