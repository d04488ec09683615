import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Settings

// The frame of a world's or a scene's settings: a 236-point sidebar with the place's icon and name
// and the six sections (with their glance values), beside the scrolling page of the chosen section.
// In a narrow window the sections form a row under the header and the page fills the width below.
// `pages` maps a section's raw text to the Component of its content.
Rectangle {
    id: root
    required property SettingsShellModel frame
    property string name
    property string iconName
    property string tint
    property bool approvalsOn: false
    property var pages: ({})
    // Room kept free above the page's title, for something laid over the page's top edge (a coach
    // mark), so that it covers none of the page.
    property real pageTopInset: 0
    Behavior on pageTopInset { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
    // Where the page lies in the shell, for what is laid over it.
    readonly property Item pageArea: pageArea
    signal iconTapped()
    // Below this width the sections go into a row under the header and the page takes the width.
    readonly property bool narrow: root.width < 640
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

    // One section's row: its title, its glance, and for the current section the fill and the
    // marker in the place's tint.
    component SectionButton: AbstractButton {
        id: rowButton
        required property var entry
        readonly property bool current: root.frame.section === rowButton.entry.id
        readonly property string glanceText: rowButton.entry.id === "members" ? root.frame.membersGlance
            : rowButton.entry.id === "approvals" ? (root.approvalsOn ? qsTr("On") : qsTr("Off"))
            : rowButton.entry.id === "usage" ? root.frame.spentGlance : ""
        readonly property bool showsDot: rowButton.entry.id === "design" && root.frame.accentGlance.length > 0
        objectName: "settingsSection-" + rowButton.entry.id
        implicitWidth: 10 + label.implicitWidth + (glance.text.length > 0 ? 8 + glance.implicitWidth : 0)
                       + (rowButton.showsDot ? 8 + 12 : 0) + 10
        height: label.implicitHeight + 16
        Accessible.name: rowButton.entry.title
        onClicked: root.frame.section = rowButton.entry.id
        // In the row, the current section scrolls into view.
        readonly property bool revealed: rowButton.current && root.narrow
        onRevealedChanged: if (rowButton.revealed) strip.current = rowButton
        Component.onCompleted: if (rowButton.revealed) strip.current = rowButton
        background: Rectangle {
            radius: 8
            color: rowButton.current ? Theme.withAlpha(TKPalette.border, 0.55) : "transparent"
            // On the row's leading edge down the side, inside the sheet; under the title in the row.
            Rectangle {
                visible: rowButton.current
                x: root.narrow ? 10 : 0
                y: root.narrow ? parent.height - 3 : (parent.height - height) / 2
                width: root.narrow ? label.implicitWidth : 3
                height: root.narrow ? 3 : 18
                radius: 1.5
                color: root.tint.length > 0 ? markerTint.color : TKPalette.textPrimary
            }
        }
        contentItem: Item {
            Text {
                id: label
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                text: rowButton.entry.title
                font.pixelSize: 14
                font.weight: rowButton.current ? Font.Medium : Font.Normal
                color: rowButton.current ? TKPalette.textPrimary : TKPalette.textSecondary
            }
            Rectangle {
                visible: rowButton.showsDot
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                radius: 6
                color: Theme.hexColor(root.frame.accentGlance.replace(/#/g, ""))
            }
            Text {
                id: glance
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 15
                color: TKPalette.textTertiary
                text: rowButton.glanceText
            }
        }
    }

    Rectangle {
        id: sidebar
        width: root.narrow ? root.width : 236
        height: root.narrow ? sidebarColumn.implicitHeight : root.height
        anchors.top: parent.top
        color: TKPalette.background

        Column {
            id: sidebarColumn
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

            // The sections down the side; in a narrow window a row of them under the header.
            Repeater {
                model: root.narrow ? [] : root.frame.sections
                Column {
                    id: entry
                    required property var modelData
                    width: parent.width
                    Item {
                        width: parent.width
                        height: entry.modelData.id === "approvals" ? 16 : 0
                    }
                    SectionButton {
                        width: parent.width
                        entry: entry.modelData
                    }
                }
            }
            Flickable {
                id: strip
                objectName: "settingsSectionStrip"
                visible: root.narrow
                width: parent.width
                height: root.narrow ? stripRow.height + 10 : 0
                contentWidth: stripRow.width
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                // The current section's button, kept in view as the row and the window change.
                property Item current: null
                function reveal() {
                    const item = strip.current;
                    if (!item || strip.width <= 0)
                        return;
                    const margin = 10;
                    const most = Math.max(0, strip.contentWidth - strip.width);
                    if (item.x + item.width + margin > strip.contentX + strip.width)
                        strip.contentX = Math.min(most, item.x + item.width + margin - strip.width);
                    else if (item.x - margin < strip.contentX)
                        strip.contentX = Math.max(0, item.x - margin);
                }
                onCurrentChanged: strip.reveal()
                Connections {
                    target: strip.current
                    function onXChanged() { strip.reveal(); }
                }
                onContentWidthChanged: strip.reveal()
                onWidthChanged: strip.reveal()
                Row {
                    id: stripRow
                    spacing: 4
                    Repeater {
                        model: root.narrow ? root.frame.sections : []
                        SectionButton {
                            required property var modelData
                            entry: modelData
                            width: implicitWidth
                        }
                    }
                }
            }
        }
    }
    Rectangle {
        id: divider
        x: root.narrow ? 0 : sidebar.width
        y: root.narrow ? sidebar.height : 0
        width: root.narrow ? root.width : 1
        height: root.narrow ? 1 : root.height
        color: TKPalette.border
    }

    ScrollView {
        id: pageArea
        objectName: "settingsPageArea"
        anchors.left: root.narrow ? parent.left : divider.right
        anchors.right: parent.right
        anchors.top: root.narrow ? divider.bottom : parent.top
        anchors.bottom: parent.bottom
        contentWidth: availableWidth
        clip: true
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        Item {
            readonly property real inset: root.width < 760 ? 20 : 40
            width: pageArea.availableWidth
            implicitHeight: page.implicitHeight + 30 + root.pageTopInset + 40
            Column {
                id: page
                x: parent.inset
                y: 30 + root.pageTopInset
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
