import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Settings

// The settings of one scene in the shared frame: general, design, members, approvals, sharing and
// usage, the icon picker and the archive confirmation. Escape saves an unsaved edit and closes.
Item {
    id: root
    required property SceneSettingsModel sheet
    // The tile style of the scene's icon tiles (0 mono dark, 1 paper, 2 hairline), the presenter's.
    property int tileStyle: 0
    signal tileStylePicked(int style)
    property bool showingIconPicker: false
    property bool showingArchiveConfirm: false
    onShowingIconPickerChanged: root.showingIconPicker ? iconPicker.open() : iconPicker.close()
    onShowingArchiveConfirmChanged: root.showingArchiveConfirm ? archiveConfirm.open() : archiveConfirm.close()
    property bool showingAdvanced: false
    implicitWidth: 900
    implicitHeight: 640

    Shortcut {
        sequences: [StandardKey.Cancel]
        enabled: !root.showingIconPicker && !root.showingArchiveConfirm
        onActivated: root.sheet.closeAfterSaving()
    }

    SettingsShell {
        id: shell
        anchors.fill: parent
        frame: root.sheet.frame
        name: root.sheet.name
        iconName: root.sheet.iconName
        tint: root.sheet.tint
        approvalsOn: root.sheet.requireApproval
        onIconTapped: root.showingIconPicker = true
        pages: ({
            "general": generalPage,
            "design": designPage,
            "members": membersPage,
            "approvals": approvalsPage,
            "sharing": sharingPage,
            "usage": usagePage
        })
    }

    Component {
        id: generalPage
        SceneGeneralPage {
            sheet: root.sheet
            tileStyle: root.tileStyle
            showingAdvanced: root.showingAdvanced
            onAdvancedToggled: root.showingAdvanced = !root.showingAdvanced
            onTileStylePicked: style => root.tileStylePicked(style)
            onArchiveAsked: root.showingArchiveConfirm = true
        }
    }
    Component {
        id: designPage
        SettingsDesignPage { page: root.sheet.design }
    }
    Component {
        id: membersPage
        SceneMembersPage { sheet: root.sheet }
    }
    Component {
        id: approvalsPage
        SceneApprovalsPage { sheet: root.sheet }
    }
    Component {
        id: sharingPage
        SceneSharingPage { sharing: root.sheet.sharing }
    }
    Component {
        id: usagePage
        UsageDetailView { usage: root.sheet.usage }
    }

    KitSheet {
        id: iconPicker
        closesOnClickBeside: true
        parent: Overlay.overlay
        padding: 0
        onClosed: root.showingIconPicker = false
        contentItem: IconPicker {
            width: 520
            height: 560
            selectedIcon: root.sheet.iconName
            selectedColor: root.sheet.tint.length > 0 ? root.sheet.tint : null
            icons: IconCatalogue.sceneIcons
            onIconPicked: name => { root.sheet.chooseIcon(name, root.sheet.tint); root.showingIconPicker = false; }
            onColorChosen: hex => root.sheet.chooseIcon(root.sheet.iconName, hex ?? "")
            onDismissed: root.showingIconPicker = false
        }
    }

    SettingsDialog {
        id: archiveConfirm
        objectName: "archiveConfirm"
        title: qsTr("Archive %1?").arg(root.sheet.sceneName)
        message: qsTr("This scene will be moved to the archive.")
        onClosed: root.showingArchiveConfirm = false
        SettingsButton {
            objectName: "confirmArchive"
            kind: "danger"
            text: qsTr("Archive")
            onClicked: { root.showingArchiveConfirm = false; root.sheet.archive(); }
        }
        SettingsButton {
            text: qsTr("Cancel")
            onClicked: root.showingArchiveConfirm = false
        }
    }
}
