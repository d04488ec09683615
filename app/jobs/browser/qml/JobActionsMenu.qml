import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Jobs

// The job's actions menu: usage lines, then sections of entries separated by rules, as the page
// lists them. Sharing opens a second menu with the link's two ways out.
Popup {
    id: root
    property MenuPressGuard pressGuard: MenuPressGuard { menu: root }
    required property JobPageModel page
    padding: 6
    width: 260
    background: Rectangle {
        radius: 10
        color: TKPalette.surface
        border.color: TKPalette.border
    }
    contentItem: ColumnLayout {
        spacing: 0
        Repeater {
            model: root.page.menu
            delegate: Loader {
                id: row
                required property var modelData
                Layout.fillWidth: true
                sourceComponent: row.modelData.divider ? rule : row.modelData.text !== undefined ? usage : entry
                Component {
                    id: rule
                    Item {
                        implicitHeight: 9
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            height: 1
                            color: TKPalette.border
                        }
                    }
                }
                Component {
                    id: usage
                    Text {
                        leftPadding: 8
                        topPadding: 3
                        bottomPadding: 3
                        text: row.modelData.text
                        font.pixelSize: 12
                        color: TKPalette.textTertiary
                        elide: Text.ElideRight
                    }
                }
                Component {
                    id: entry
                    AbstractButton {
                        id: button
                        implicitHeight: 28
                        text: row.modelData.title
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: button.text
                        onClicked: {
                            root.close()
                            root.page.menuAction(row.modelData.action, row.modelData.arg)
                        }
                        contentItem: RowLayout {
                            spacing: 8
                            SymbolIcon {
                                Layout.leftMargin: 8
                                name: row.modelData.symbol
                                size: 14
                                color: row.modelData.destructive ? TKPalette.error : TKPalette.textSecondary
                            }
                            Text {
                                Layout.fillWidth: true
                                text: button.text
                                font.pixelSize: 13
                                color: row.modelData.destructive ? TKPalette.error : TKPalette.textPrimary
                                elide: Text.ElideRight
                            }
                        }
                        background: Rectangle {
                            radius: 6
                            color: button.hovered || button.visualFocus ? Theme.withAlpha(TKPalette.accent, 0.15) : "transparent"
                        }
                    }
                }
            }
        }
    }
}
