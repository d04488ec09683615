import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Settings

// The frame of a world's or a scene's settings: a 236-point sidebar with the place's icon and name
// and the six sections (with their glance values), beside the scrolling page of the chosen section.
// `pages` maps a section's raw text to the Component of its content.
Rectangle {
    id: root
    required property SettingsShellModel frame
    property string name
    property string iconName
    property string tint
    property bool approvalsOn: false
    property var pages: ({})
    signal iconTapped()
    readonly property bool narrow: root.width < 760
    color: TKPalette.secondaryBackground

    Component.onCompleted: root.frame.appear()
    Component.onDestruction: root.frame.disappear()

    AppearanceColor {
        id: iconTint
        kind: AppearanceColor.Contrasting
        hex: root.tint
        fallback: TKPalette.textSecondary
    }
    AppearanceColor {
        id: markerTint
        kind: AppearanceColor.Contrasting
        hex: root.tint
        fallback: TKPalette.textPrimary
    }

    Rectangle {
        id: sidebar
        width: 236
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        color: TKPalette.background

        Column {
            x: 10
            width: parent.width - 20
            spacing: 0

            Item {
                width: parent.width
                height: 18 + 44 + 14
                Row {
                    x: 10
                    y: 18
                    width: parent.width - 20
                    spacing: 12
                    AbstractButton {
                        id: iconTile
                        objectName: "settingsIconTile"
                        width: 44
                        height: 44
                        Accessible.name: qsTr("Change icon")
                        onClicked: root.iconTapped()
                        background: Rectangle {
                            radius: 12
                            color: TKPalette.surface
                            border.width: 1
                            border.color: Theme.withAlpha(TKPalette.border, 0.6)
                        }
                        contentItem: SymbolIcon {
                            name: root.iconName
                            size: 18
                            font.weight: Font.Medium
                            color: root.tint.length > 0 ? iconTint.color : TKPalette.textSecondary
                        }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 56
                        spacing: 2
                        Text {
                            text: root.frame.placeNoun === "World" ? qsTr("World") : qsTr("Scene")
                            font.pixelSize: 12
                            color: TKPalette.textTertiary
                        }
                        Text {
                            width: parent.width
                            text: root.name
                            textFormat: Text.PlainText
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                            color: TKPalette.textPrimary
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
            }

            Repeater {
                model: root.frame.sections
                Column {
                    id: entry
                    required property var modelData
                    readonly property bool current: root.frame.section === entry.modelData.id
                    width: parent.width
                    Item {
                        width: parent.width
                        height: entry.modelData.id === "approvals" ? 16 : 0
                    }
                    AbstractButton {
                        id: rowButton
                        objectName: "settingsSection-" + entry.modelData.id
                        width: parent.width
                        height: label.implicitHeight + 16
                        Accessible.name: entry.modelData.title
                        onClicked: root.frame.section = entry.modelData.id
                        background: Rectangle {
                            radius: 8
                            color: entry.current ? Theme.withAlpha(TKPalette.border, 0.55) : "transparent"
                            Rectangle {
                                visible: entry.current
                                x: -10
                                anchors.verticalCenter: parent.verticalCenter
                                width: 3
                                height: 18
                                radius: 1.5
                                color: root.tint.length > 0 ? markerTint.color : TKPalette.textPrimary
                            }
                        }
                        contentItem: Item {
                            Text {
                                id: label
                                x: 10
                                anchors.verticalCenter: parent.verticalCenter
                                text: entry.modelData.title
                                font.pixelSize: 14
                                font.weight: entry.current ? Font.Medium : Font.Normal
                                color: entry.current ? TKPalette.textPrimary : TKPalette.textSecondary
                            }
                            Rectangle {
                                visible: entry.modelData.id === "design" && root.frame.accentGlance.length > 0
                                anchors.right: parent.right
                                anchors.rightMargin: 10
                                anchors.verticalCenter: parent.verticalCenter
                                width: 12
                                height: 12
                                radius: 6
                                color: Theme.hexColor(root.frame.accentGlance.replace(/#/g, ""))
                            }
                            Text {
                                anchors.right: parent.right
                                anchors.rightMargin: 10
                                anchors.verticalCenter: parent.verticalCenter
                                font.pixelSize: 15
                                color: TKPalette.textTertiary
                                text: entry.modelData.id === "members" ? root.frame.membersGlance
                                    : entry.modelData.id === "approvals" ? (root.approvalsOn ? qsTr("On") : qsTr("Off"))
                                    : entry.modelData.id === "usage" ? root.frame.spentGlance : ""
                            }
                        }
                    }
                }
            }
        }
    }
    Rectangle {
        id: divider
        anchors.left: sidebar.right
        width: 1
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        color: TKPalette.border
    }

    ScrollView {
        id: pageArea
        objectName: "settingsPageArea"
        anchors.left: divider.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        contentWidth: availableWidth
        clip: true
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        Item {
            readonly property real inset: root.narrow ? 20 : 40
            width: pageArea.availableWidth
            implicitHeight: page.implicitHeight + 30 + 40
            Column {
                id: page
                x: parent.inset
                y: 30
                width: Math.min(640, parent.width - 2 * parent.inset)
                spacing: 0
                Text {
                    width: parent.width
                    text: root.frame.title
                    font.pixelSize: 26
                    font.weight: Font.Bold
                    color: TKPalette.textPrimary
                    elide: Text.ElideRight
                }
                Item { width: 1; height: 6 }
                Text {
                    width: parent.width
                    text: root.frame.blurb
                    font.pixelSize: 15
                    color: TKPalette.textSecondary
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 16 }
                Loader {
                    id: content
                    width: parent.width
                    sourceComponent: root.pages[root.frame.section] ?? null
                }
            }
        }
    }
}
