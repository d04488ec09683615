import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// A page with a floating sheet open, as a card or docked.
Rectangle {
    id: root
    property bool docked: false
    color: TKPalette.secondaryBackground

    GridLayout {
        anchors.fill: parent
        anchors.margins: 24
        columns: 4
        columnSpacing: 16
        rowSpacing: 16
        Repeater {
            model: 8
            delegate: Rectangle {
                required property int index
                Layout.fillWidth: true
                Layout.fillHeight: true
                radius: 14
                color: TKPalette.surface
                border.color: TKPalette.border
                Text {
                    x: 14
                    y: 12
                    text: "Widget " + (index + 1)
                    color: TKPalette.textPrimary
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
        }
    }

    FloatingSheet {
        id: sheet
        anchors.fill: parent
        item: ({ id: "w1", title: "Revenue by month" })
        content: Component {
            Item {
                required property var sheetItem
                required property var sheet
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 12
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            Layout.fillWidth: true
                            text: sheetItem.title
                            font.pixelSize: 17
                            font.weight: Font.DemiBold
                            color: TKPalette.textPrimary
                            elide: Text.ElideRight
                        }
                        ChromeCluster {
                            ChromeButton { symbol: sheet.isDocked ? "arrow.up.left.and.arrow.down.right" : "sidebar.trailing"; text: "Dock"; onClicked: sheet.toggleDock() }
                            ChromeButton { symbol: "xmark"; text: "Close"; onClicked: sheet.close() }
                        }
                    }
                    Text {
                        text: sheet.isDocked ? "Docked along the trailing edge" : "Floating over the page"
                        color: TKPalette.textSecondary
                        font.pixelSize: 13
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        radius: 12
                        color: TKPalette.surface
                        border.color: TKPalette.border
                        clip: true
                        DiagonalStripes {
                            anchors.fill: parent
                            spacing: 10
                            lineOpacity: 0.08
                        }
                    }
                }
            }
        }
    }
    Component.onCompleted: if (root.docked) dockLater.start()
    Timer { id: dockLater; interval: 10; onTriggered: sheet.toggleDock() }
}
