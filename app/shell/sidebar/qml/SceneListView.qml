import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Shell

// The world's scenes: placeholder rows while a world with no held scenes loads, the empty state
// once it has none, else the top-level scenes under "Scenes" and a collapsible archived section.
// Up and Down move through the scenes, Return or Space selects, the menu key opens a row's menu.
Item {
    id: view
    required property SidebarModel sidebar
    readonly property bool empty: view.sidebar.scenes.count === 0

    // The placeholder rows and the empty state, made while they show: a start from the cache has
    // its scenes at once and shows neither.
    Loader {
        anchors.fill: parent
        active: view.empty && view.sidebar.isLoading
        sourceComponent: Item {
            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                Repeater {
                    model: 3
                    delegate: SidebarSkeletonRow { width: parent ? parent.width : 0 }
                }
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: view.empty && !view.sidebar.isLoading
        sourceComponent: Item {
            ColumnLayout {
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 260)
                spacing: 8
                SymbolIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "cube.transparent"
                    size: 32
                    color: TKPalette.textTertiary
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("No Scenes")
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    color: TKPalette.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTr("Create your first scene to get started")
                    font.pixelSize: 13
                    color: TKPalette.textSecondary
                }
                KitButton {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 4
                    visible: !view.sidebar.isGuest
                    text: qsTr("Create Scene")
                    onClicked: view.sidebar.createScene()
                }
            }
        }
    }

    PullRefresh {
        flickable: list
        onRefresh: view.sidebar.refresh()
    }

    ListView {
        id: list
        objectName: "sidebarSceneList"
        anchors.fill: parent
        visible: !view.empty
        clip: true
        // Pulled down past the top, the list brings the world up to date.
        boundsBehavior: Flickable.DragOverBounds
        model: view.sidebar.scenes
        keyNavigationEnabled: true
        activeFocusOnTab: true
        // The rows draw their own selection and focus ring, and the list's own highlight is an
        // empty item that nobody sees: it does not follow the current row. Moving it, even at
        // once, starts its animations, and each of their steps draws the whole window again while
        // the scene a click picked opens. The view keeps the current row in sight itself.
        highlightFollowsCurrentItem: false
        onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Scenes")

        header: Text {
            width: ListView.view.width
            leftPadding: 16
            topPadding: 4
            bottomPadding: 4
            text: qsTr("Scenes")
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: TKPalette.textTertiary
        }

        delegate: Item {
            id: entry
            required property int index
            required property string sceneId
            required property string name
            required property string description
            required property string iconName
            required property string tint
            required property int guestCount
            required property int scenesInside
            required property string insideLabel
            required property bool isSelected
            required property bool showsSelection
            width: ListView.view.width
            implicitHeight: row.implicitHeight + 8
            Accessible.role: Accessible.ListItem
            Accessible.name: entry.name
            Accessible.selected: entry.isSelected
            Keys.onReturnPressed: view.sidebar.selectScene(entry.sceneId)
            Keys.onSpacePressed: view.sidebar.selectScene(entry.sceneId)
            Keys.onMenuPressed: menu.popup(entry, 24, entry.height)
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_F2) {
                    view.sidebar.editScene(entry.sceneId)
                    event.accepted = true
                }
            }

            Rectangle {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                radius: 12
                color: entry.showsSelection ? TKPalette.surface : "transparent"
                border.width: entry.ListView.isCurrentItem && list.activeFocus ? 2 : 0
                border.color: TKPalette.accent
            }
            SidebarSceneRow {
                id: row
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                name: entry.name
                description: entry.description
                iconName: entry.iconName
                tint: entry.tint
                guestCount: entry.guestCount
                scenesInside: entry.scenesInside
                insideLabel: entry.insideLabel
            }
            TapHandler {
                onTapped: {
                    list.currentIndex = entry.index
                    // The keyboard follows the click: a field elsewhere (the composer) lets it go.
                    list.forceActiveFocus(Qt.MouseFocusReason)
                    view.sidebar.selectScene(entry.sceneId)
                }
                onDoubleTapped: view.sidebar.editScene(entry.sceneId)
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: (point) => menu.popup(entry, point.position.x, point.position.y)
            }
            RowMenuLoader {
                id: menu
                sidebar: view.sidebar
                targetId: entry.sceneId
                entries: view.sidebar.sceneMenu(false)
            }
        }

        footer: Column {
            width: ListView.view.width
            visible: view.sidebar.archivedScenes.count > 0
            topPadding: 8
            Item {
                id: disclosure
                width: parent.width
                implicitHeight: 28
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Archived")
                Keys.onSpacePressed: view.sidebar.showingArchived = !view.sidebar.showingArchived
                Keys.onReturnPressed: view.sidebar.showingArchived = !view.sidebar.showingArchived
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 6
                    SymbolIcon {
                        name: view.sidebar.showingArchived ? "chevron.down" : "chevron.right"
                        size: 10
                        font.weight: Font.DemiBold
                        color: TKPalette.textTertiary
                    }
                    Text {
                        text: qsTr("Archived")
                        font.pixelSize: 13
                        color: TKPalette.textTertiary
                    }
                    Rectangle {
                        implicitWidth: archivedCount.implicitWidth + 16
                        implicitHeight: archivedCount.implicitHeight + 4
                        radius: height / 2
                        color: TKPalette.surface
                        Text {
                            id: archivedCount
                            anchors.centerIn: parent
                            text: view.sidebar.archivedScenes.count
                            font.pixelSize: 13
                            color: TKPalette.textTertiary
                        }
                    }
                    Item { Layout.fillWidth: true }
                }
                Rectangle {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    radius: 6
                    color: "transparent"
                    border.width: disclosure.activeFocus ? 2 : 0
                    border.color: TKPalette.accent
                }
                TapHandler { onTapped: view.sidebar.showingArchived = !view.sidebar.showingArchived }
            }
            Repeater {
                model: view.sidebar.showingArchived ? view.sidebar.archivedScenes : null
                delegate: Item {
                    id: archivedEntry
                    required property string sceneId
                    required property string name
                    required property string description
                    required property string iconName
                    required property string tint
                    required property int guestCount
                    width: parent ? parent.width : 0
                    implicitHeight: archivedRow.implicitHeight + 8
                    activeFocusOnTab: true
                    Keys.onMenuPressed: archivedMenu.popup(archivedEntry, 24, archivedEntry.height)
                    Rectangle {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        radius: 12
                        color: "transparent"
                        border.width: archivedEntry.activeFocus ? 2 : 0
                        border.color: TKPalette.accent
                    }
                    SidebarSceneRow {
                        id: archivedRow
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.leftMargin: 24
                        anchors.rightMargin: 24
                        archived: true
                        name: archivedEntry.name
                        description: archivedEntry.description
                        iconName: archivedEntry.iconName
                        tint: archivedEntry.tint
                        guestCount: archivedEntry.guestCount
                    }
                    TapHandler {
                        acceptedButtons: Qt.RightButton
                        onTapped: (point) => archivedMenu.popup(archivedEntry, point.position.x, point.position.y)
                    }
                    RowMenuLoader {
                        id: archivedMenu
                        sidebar: view.sidebar
                        targetId: archivedEntry.sceneId
                        entries: view.sidebar.sceneMenu(true)
                    }
                }
            }
        }
    }
}
