import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Shell

// The sidebar of one world: a header (profile, world switcher, new scene), the search field, and
// either the search results or the world's top-level scenes with the archived ones below them.
// Placeholder rows show while a world with no held scenes loads; a world without scenes invites
// the user to create one.
Rectangle {
    id: root
    required property SidebarModel sidebar
    // The program's scene settings sheet (properties sceneId and shown, signals dismissed and
    // archived); null: a placeholder card.
    property Component sceneSettings: null
    // The program's New Scene sheet (properties organizationId and shown, signals dismissed and
    // created(sceneId)); null: a placeholder says it is not available.
    property Component createSceneSheet: null
    // The program's Edit Scene sheet (properties sceneId and shown, signal dismissed); null: scenes
    // are not edited from here.
    property Component editSceneSheet: null
    // The program's profile sheet (property shown, signal dismissed); null: a placeholder.
    property Component profileSheet: null
    // The program's New World sheet (property shown, signals dismissed and created(worldId)); null:
    // a placeholder.
    property Component createWorldSheet: null
    // The program's Move to World sheet (properties sceneId and shown, signals dismissed and
    // moved(sceneId)); null: a placeholder.
    property Component moveSceneSheet: null
    // The program's other-world picker (properties title, excludingWorldId, pick and shown, signals
    // picked(id) and dismissed); null: a placeholder.
    property Component worldPickerSheet: null
    // The program's world settings (properties worldId and shown, signals dismissed and archived);
    // null: a placeholder.
    property Component worldSettingsSheet: null
    color: TKPalette.secondaryBackground

    ToastState { id: toasts }
    Connections {
        target: root.sidebar
        function onToastChanged() {
            toasts.show(root.sidebar.toastMessage, root.sidebar.toastIsError ? ToastState.Error : ToastState.Success)
        }
        function onFocusSearchRequested() { searchField.forceActiveFocus() }
        function onFlagsChanged() {
            if (root.sidebar.showingOrgSwitcher)
                switcher.active = true
            if (root.sidebar.showingOrgSwitcher && !switcher.item.opened)
                switcher.item.open()
            else if (!root.sidebar.showingOrgSwitcher && switcher.item && switcher.item.opened)
                switcher.item.close()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Header: profile, world button, new scene.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 12
            Layout.bottomMargin: 8
            spacing: 12
            Item {
                id: profile
                objectName: "profileButton"
                implicitWidth: 28
                implicitHeight: 28
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Profile")
                Keys.onSpacePressed: root.sidebar.openProfile()
                Keys.onReturnPressed: root.sidebar.openProfile()
                Rectangle {
                    id: avatarFrame
                    anchors.fill: parent
                    radius: 14
                    clip: true
                    color: "transparent"
                    SymbolIcon {
                        anchors.centerIn: parent
                        visible: avatar.phase !== CachedImageView.Success
                        name: "person.circle.fill"
                        size: 28
                        color: TKPalette.textSecondary
                    }
                    CachedAsyncImage {
                        id: avatar
                        anchors.fill: parent
                        url: root.sidebar.avatarUrl
                        fillMode: Image.PreserveAspectCrop
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -3
                    radius: 17
                    color: "transparent"
                    border.width: profile.activeFocus ? 2 : 0
                    border.color: TKPalette.accent
                }
                TapHandler { onTapped: root.sidebar.openProfile() }
                HoverHandler { id: profileHover }
                ToolTipArea { shown: profileHover.hovered; text: qsTr("Profile") }
            }
            WorldSwitcherButton {
                id: worldButton
                sidebar: root.sidebar
                // What the margins, the profile button, the spacer and the plus button leave.
                Layout.preferredWidth: Math.max(0, Math.min(implicitWidth,
                    root.width - 32 - 28 - 12 - 24 - (plus.visible ? 36 : 0)))
                // Made the first time it opens, and kept after; over the button, which it drops
                // from.
                Loader {
                    id: switcher
                    anchors.fill: parent
                    active: false
                    sourceComponent: WorldSwitcher {
                        sidebar: root.sidebar
                        y: worldButton.height + 6
                    }
                }
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 12 }
            Item {
                id: plus
                objectName: "newSceneButton"
                visible: !root.sidebar.isGuest
                implicitWidth: 24
                implicitHeight: 24
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("New Scene")
                Keys.onSpacePressed: root.sidebar.createScene()
                Keys.onReturnPressed: root.sidebar.createScene()
                SymbolIcon {
                    anchors.centerIn: parent
                    name: "plus"
                    size: 13
                    font.weight: Font.DemiBold
                    color: TKPalette.textSecondary
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: "transparent"
                    border.width: plus.activeFocus ? 2 : 0
                    border.color: TKPalette.accent
                }
                TapHandler { onTapped: root.sidebar.createScene() }
                HoverHandler { id: plusHover }
                ToolTipArea { shown: plusHover.hovered; text: qsTr("New Scene") }
            }
        }

        // Search field.
        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 8
            implicitHeight: searchRow.implicitHeight + 12
            radius: 8
            color: TKPalette.surface
            border.width: searchField.activeFocus ? 1 : 0
            border.color: TKPalette.accent
            RowLayout {
                id: searchRow
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                spacing: 8
                SymbolIcon {
                    name: "magnifyingglass"
                    size: 12
                    font.weight: Font.Medium
                    color: TKPalette.textTertiary
                }
                TextField {
                    id: searchField
                    Layout.fillWidth: true
                    placeholderText: qsTr("Search")
                    placeholderTextColor: TKPalette.textTertiary
                    text: root.sidebar.searchQuery
                    onTextEdited: root.sidebar.searchQuery = text
                    font.pixelSize: 16
                    color: TKPalette.textPrimary
                    background: null
                    padding: 0
                    Accessible.name: qsTr("Search")
                    Keys.onDownPressed: root.sidebar.results.moveCurrent(1)
                    Keys.onUpPressed: root.sidebar.results.moveCurrent(-1)
                    Keys.onReturnPressed: root.sidebar.results.activateCurrent()
                    Keys.onEnterPressed: root.sidebar.results.activateCurrent()
                    Keys.onEscapePressed: root.sidebar.clearSearch()
                }
                Item {
                    id: clear
                    visible: root.sidebar.isSearching
                    implicitWidth: 16
                    implicitHeight: 16
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Clear search")
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "xmark.circle.fill"
                        size: 12
                        color: TKPalette.textTertiary
                    }
                    TapHandler { onTapped: root.sidebar.clearSearch() }
                    HoverHandler { id: clearHover }
                    ToolTipArea { shown: clearHover.hovered; text: qsTr("Clear search") }
                }
            }
        }

        // The list: search results, or the world's scenes.
        SearchResultsView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: root.sidebar.isSearching
            results: root.sidebar.results
        }
        SceneListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !root.sidebar.isSearching
            sidebar: root.sidebar
        }
    }

    ToastHost {
        anchors.fill: parent
        toastState: toasts
    }

    // The program's Edit Scene sheet, made while a scene is being edited.
    Loader {
        id: editScene
        active: root.editSceneSheet !== null && root.sidebar.editingSceneId.length > 0
        sourceComponent: root.editSceneSheet
        Binding {
            target: editScene.item
            when: editScene.item !== null
            property: "sceneId"
            value: root.sidebar.editingSceneId
        }
        Binding {
            target: editScene.item
            when: editScene.item !== null
            property: "shown"
            value: root.sidebar.editingSceneId.length > 0
        }
        Connections {
            target: editScene.item
            ignoreUnknownSignals: true
            // On the next turn: this unloads the sheet that is still closing.
            function onDismissed() { Qt.callLater(() => root.sidebar.closeSceneSheets()) }
        }
    }

    // The program's New Scene sheet, for the world shown.
    SheetLoader {
        id: createScene
        wanted: root.sidebar.showingCreateSheet
        sourceComponent: root.createSceneSheet
        Binding {
            target: createScene.item
            when: createScene.item !== null
            property: "organizationId"
            value: root.sidebar.organizationId
        }
        Binding {
            target: createScene.item
            when: createScene.ready
            property: "shown"
            value: root.sidebar.showingCreateSheet
        }
        Connections {
            target: createScene.item
            ignoreUnknownSignals: true
            function onDismissed() { root.sidebar.showingCreateSheet = false }
            function onCreated(sceneId) { root.sidebar.sceneCreatedById(sceneId) }
        }
    }

    // The program's New World sheet.
    SheetLoader {
        id: createWorld
        wanted: root.sidebar.showingCreateOrgSheet
        sourceComponent: root.createWorldSheet
        Binding {
            target: createWorld.item
            when: createWorld.ready
            property: "shown"
            value: root.sidebar.showingCreateOrgSheet
        }
        Connections {
            target: createWorld.item
            ignoreUnknownSignals: true
            function onDismissed() { root.sidebar.showingCreateOrgSheet = false }
            function onCreated(worldId) { root.sidebar.worldCreatedById(worldId) }
        }
    }

    // The program's Move to World sheet, for the scene of the row's menu.
    SheetLoader {
        id: moveScene
        wanted: root.sidebar.movingSceneId.length > 0
        sourceComponent: root.moveSceneSheet
        property string fromWorldId
        Binding {
            target: moveScene.item
            when: moveScene.item !== null
            property: "sceneId"
            value: root.sidebar.movingSceneId
        }
        Binding {
            target: moveScene.item
            when: moveScene.ready
            property: "shown"
            value: root.sidebar.movingSceneId.length > 0
        }
        Connections {
            target: root.sidebar
            function onFlagsChanged() {
                if (root.sidebar.movingSceneId.length > 0)
                    moveScene.fromWorldId = root.sidebar.transferWorldId
            }
        }
        Connections {
            target: moveScene.item
            ignoreUnknownSignals: true
            function onDismissed() { if (root.sidebar.movingSceneId.length > 0) root.sidebar.closeSceneSheets() }
            function onMoved(sceneId) { root.sidebar.sceneMovedById(sceneId, moveScene.fromWorldId) }
        }
    }
    // The program's other-world picker, to copy the scene of the row's menu into a world.
    SheetLoader {
        id: copyScene
        wanted: root.sidebar.copyingSceneId.length > 0
        sourceComponent: root.worldPickerSheet
        Binding {
            target: copyScene.item
            when: copyScene.item !== null
            property: "title"
            value: root.sidebar.copyTitle
        }
        Binding {
            target: copyScene.item
            when: copyScene.item !== null
            property: "excludingWorldId"
            value: root.sidebar.transferWorldId
        }
        Binding {
            target: copyScene.item
            when: copyScene.item !== null
            property: "pick"
            value: "world"
        }
        Binding {
            target: copyScene.item
            when: copyScene.ready
            property: "shown"
            value: root.sidebar.copyingSceneId.length > 0
        }
        Connections {
            target: copyScene.item
            ignoreUnknownSignals: true
            function onPicked(id) { root.sidebar.copyPicked(id) }
            function onDismissed() { if (root.sidebar.copyingSceneId.length > 0) root.sidebar.closeSceneSheets() }
        }
    }

    // The program's world settings, for the world shown.
    SheetLoader {
        id: worldSettings
        wanted: root.sidebar.showingOrgSettings
        sourceComponent: root.worldSettingsSheet
        Binding {
            target: worldSettings.item
            when: worldSettings.item !== null
            property: "worldId"
            value: root.sidebar.settingsWorldId
        }
        Binding {
            target: worldSettings.item
            when: worldSettings.ready
            property: "shown"
            value: root.sidebar.showingOrgSettings
        }
        Connections {
            target: worldSettings.item
            ignoreUnknownSignals: true
            function onDismissed() { root.sidebar.showingOrgSettings = false }
            function onArchived() { root.sidebar.worldArchived(worldSettings.item.worldId) }
        }
    }

    // The sheets whose screens are not built yet.
    PlaceholderSheetLoader {
        title: qsTr("New Scene")
        shown: root.sidebar.showingCreateSheet && root.createSceneSheet === null
        onDismissed: root.sidebar.showingCreateSheet = false
    }
    PlaceholderSheetLoader {
        title: qsTr("New World")
        shown: root.sidebar.showingCreateOrgSheet && root.createWorldSheet === null
        onDismissed: root.sidebar.showingCreateOrgSheet = false
    }
    PlaceholderSheetLoader {
        title: qsTr("Settings")
        shown: root.sidebar.showingOrgSettings && root.worldSettingsSheet === null
        onDismissed: root.sidebar.showingOrgSettings = false
    }
    PlaceholderSheetLoader {
        title: qsTr("Profile")
        shown: root.sidebar.showingProfile && root.profileSheet === null
        onDismissed: root.sidebar.showingProfile = false
    }
    // The program's profile sheet, made while it shows.
    Loader {
        id: profileSheet
        active: root.profileSheet !== null && root.sidebar.showingProfile
        sourceComponent: root.profileSheet
        Binding {
            target: profileSheet.item
            when: profileSheet.item !== null
            property: "shown"
            value: root.sidebar.showingProfile
        }
        Connections {
            target: profileSheet.item
            ignoreUnknownSignals: true
            // On the next turn: this unloads the sheet that is still closing.
            function onDismissed() { Qt.callLater(() => root.sidebar.showingProfile = false) }
        }
    }
    PlaceholderSheetLoader {
        readonly property bool settingsHere: root.sidebar.settingsSceneId.length > 0 && root.sceneSettings === null
        readonly property bool copyHere: root.sidebar.copyingSceneId.length > 0 && root.worldPickerSheet === null
        readonly property bool moveHere: root.sidebar.movingSceneId.length > 0 && root.moveSceneSheet === null
        title: copyHere ? root.sidebar.copyTitle : moveHere ? qsTr("Move to World") : qsTr("Scene Settings")
        shown: copyHere || moveHere || settingsHere
        onDismissed: root.sidebar.closeSceneSheets()
    }
    // The program's scene settings sheet.
    SheetLoader {
        id: sceneSettings
        anchors.fill: parent
        wanted: root.sidebar.settingsSceneId.length > 0
        sourceComponent: root.sceneSettings
        Binding {
            target: sceneSettings.item
            when: sceneSettings.item !== null
            property: "sceneId"
            value: root.sidebar.settingsSceneId
        }
        Binding {
            target: sceneSettings.item
            when: sceneSettings.ready
            property: "shown"
            value: root.sidebar.settingsSceneId.length > 0
        }
        Connections {
            target: sceneSettings.item
            ignoreUnknownSignals: true
            function onDismissed() { if (root.sidebar.settingsSceneId.length > 0) root.sidebar.closeSceneSheets() }
            function onArchived() { root.sidebar.closeSceneSheets() }
        }
    }
}
