import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Scene

// One schedule: its icon with a status dot, its name, a summary line (what it does, the time to its
// next run, its run and failure counts), the last failure, and a menu to view its runs, pause or
// resume it, or delete it. The time text is redrawn every minute, and every second in the last
// 150 seconds before a run.
Rectangle {
    id: tile
    required property AssetGridSectionModel section
    required property widgetAsset asset
    required property var look
    property bool pulsing: false

    readonly property color accent: Theme.hexColor(look.accent)
    readonly property bool hasNextRun: look.nextRunAt !== null && look.nextRunAt !== undefined
    property real now: Date.now() / 1000

    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: TKPalette.secondaryBackground
    border.color: Theme.withAlpha(tile.accent, 0.6)
    border.width: tile.pulsing ? 1.5 : 0

    Timer {
        running: tile.hasNextRun
        repeat: true
        interval: tile.hasNextRun && tile.look.nextRunAt - tile.now < 150 ? 1000 : 60000
        onTriggered: tile.now = Date.now() / 1000
    }

    RowLayout {
        id: row
        x: 12
        y: 12
        width: tile.width - 24
        spacing: 12

        // The main area is as wide as its icon and texts (up to the room there is); the spacer
        // after it, up to the menu button, takes a tap and does nothing.
        MouseArea {
            id: main
            objectName: "scheduleTile.main"
            Layout.fillWidth: true
            Layout.maximumWidth: mainRow.implicitWidth
            implicitHeight: mainRow.implicitHeight
            implicitWidth: mainRow.implicitWidth
            Accessible.role: Accessible.Button
            Accessible.name: tile.asset.name
            onClicked: tile.section.tapSchedule(tile.asset.id)

            RowLayout {
                id: mainRow
                width: parent.width
                spacing: 12
                Item {
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: Theme.withAlpha(tile.accent, tile.look.paused ? 0.06 : 0.12)
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: tile.look.symbol
                            size: 15
                            font.weight: Font.Medium
                            color: Theme.withAlpha(tile.accent, tile.look.paused ? 0.4 : 1)
                        }
                    }
                    Rectangle {
                        x: parent.width - 10 + 3
                        y: parent.height - 10 + 3
                        width: 10
                        height: 10
                        radius: 5
                        color: tile.look.statusHex === "" ? TKPalette.textTertiary : Theme.hexColor(tile.look.statusHex)
                        border.color: TKPalette.secondaryBackground
                        border.width: 1.5
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: tile.asset.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: Theme.fontFamily
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                        color: tile.look.paused ? TKPalette.textTertiary : TKPalette.textPrimary
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        clip: true
                        Text {
                            Layout.maximumWidth: row.width * 0.5
                            text: tile.look.summary
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: TKPalette.textSecondary
                        }
                        Text {
                            visible: tile.hasNextRun
                            text: "\u00b7"
                            font.pixelSize: 13
                            color: TKPalette.textTertiary
                        }
                        Text {
                            visible: tile.hasNextRun
                            text: tile.hasNextRun ? tile.section.nextRunText(tile.look.nextRunAt, tile.now) : ""
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: tile.accent
                        }
                        Text {
                            visible: tile.look.runs > 0
                            text: "\u00b7"
                            font.pixelSize: 13
                            color: TKPalette.textTertiary
                        }
                        Text {
                            visible: tile.look.runs > 0
                            text: qsTr("%1 runs").arg(tile.look.runs)
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: TKPalette.textTertiary
                        }
                        Text {
                            visible: tile.look.runs > 0 && tile.look.fails > 0
                            text: "\u00b7"
                            font.pixelSize: 13
                            color: TKPalette.textTertiary
                        }
                        Text {
                            visible: tile.look.runs > 0 && tile.look.fails > 0
                            text: qsTr("%1 failed").arg(tile.look.fails)
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: "#F85149" // the danger tone of a failed run
                        }
                        Item { Layout.fillWidth: true }
                    }
                    RowLayout {
                        visible: tile.look.failureLine !== null && tile.look.failureLine !== undefined
                        Layout.fillWidth: true
                        spacing: 4
                        SymbolIcon {
                            name: "xmark.circle.fill"
                            size: 9
                            color: "#F85149" // the danger tone of a failed run
                        }
                        Text {
                            Layout.fillWidth: true
                            text: tile.look.failureLine ?? ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: "#F85149" // the danger tone of a failed run
                        }
                    }
                }
            }
        }

        MouseArea {
            objectName: "scheduleTile.spacer"
            Layout.fillWidth: true
            Layout.fillHeight: true
        }

        AbstractButton {
            id: menuButton
            objectName: "scheduleMenuButton"
            implicitWidth: 28
            implicitHeight: 28
            Accessible.name: qsTr("Schedule actions")
            onClicked: menu.popup()
            contentItem: SymbolIcon {
                name: "ellipsis"
                size: 13
                font.weight: Font.Medium
                color: TKPalette.textTertiary
            }
            background: Rectangle {
                color: "transparent"
                radius: 14
                border.color: menuButton.visualFocus ? TKPalette.accent : "transparent"
            }
            KitMenu {
                id: menu
                SymbolMenuItem {
                    text: qsTr("View Runs")
                    symbol: "clock.arrow.circlepath"
                    onTriggered: tile.section.viewScheduleRuns(tile.asset.id)
                }
                SymbolMenuItem {
                    text: tile.look.paused ? qsTr("Resume") : qsTr("Pause")
                    symbol: tile.look.paused ? "play" : "pause"
                    onTriggered: tile.section.toggleSchedulePause(tile.asset.id)
                }
                KitMenuSeparator { }
                SymbolMenuItem {
                    text: qsTr("Delete")
                    symbol: "trash"
                    destructive: true
                    onTriggered: tile.section.deleteSchedule(tile.asset.id)
                }
            }
        }
    }
}
