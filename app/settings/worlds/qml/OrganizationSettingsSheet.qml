import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Settings

// The settings of one world in the shared frame: general, design (with the app colour below it), members,
// approvals, sharing and usage, the icon picker, the delete confirmation, the first-visit coach
// mark and the toast.
Item {
    id: root
    required property OrganizationSettingsModel sheet
    property bool showingIconPicker: false
    property bool showingArchiveConfirm: false
    property bool showingAdvanced: false
    onShowingIconPickerChanged: root.showingIconPicker ? iconPicker.open() : iconPicker.close()
    onShowingArchiveConfirmChanged: root.showingArchiveConfirm ? deleteConfirm.open() : deleteConfirm.close()
    implicitWidth: 900
    implicitHeight: 640

    Component.onCompleted: root.sheet.appear()

    SettingsShell {
        id: shell
        anchors.fill: parent
        frame: root.sheet.frame
        name: root.sheet.name
        iconName: root.sheet.iconName
        tint: root.sheet.tint
        approvalsOn: root.sheet.requireApproval
        // The coach mark takes the page's top edge; the page starts below it.
        pageTopInset: root.sheet.showCoachMark ? coachMark.height : 0
        onIconTapped: root.showingIconPicker = true
        pages: ({
            "general": generalPage,
            "design": designSection,
            "members": membersPage,
            "approvals": approvalsPage,
            "sharing": sharingPage,
            "usage": usagePage
        })
    }

    Component {
        id: generalPage
        WorldGeneralPage {
            sheet: root.sheet
            showingAdvanced: root.showingAdvanced
            onAdvancedToggled: root.showingAdvanced = !root.showingAdvanced
            onDeleteAsked: root.showingArchiveConfirm = true
        }
    }
    Component {
        id: themeBlock
        WorldThemeBlock { sheet: root.sheet }
    }
    Component {
        id: designSection
        SettingsDesignPage {
            page: root.sheet.design
            extra: themeBlock
        }
    }
    Component {
        id: membersPage
        Column {
            spacing: 18
            MembersSection {
                width: parent.width
                section: root.sheet.members
            }
            SettingsInviteLinks {
                width: parent.width
                links: root.sheet.inviteLinks
            }
        }
    }
    Component {
        id: approvalsPage
        WorldApprovalsPage { sheet: root.sheet }
    }
    Component {
        id: sharingPage
        WorldSharingPage { sheet: root.sheet }
    }
    Component {
        id: usagePage
        WorldUsagePage { sheet: root.sheet }
    }

    // The coach mark over the page's top edge, in the room the shell keeps free for it there.
    Rectangle {
        id: coachMark
        objectName: "worldCoachMark"
        readonly property Item area: shell.pageArea
        x: area.x + (area.width - width) / 2
        width: Math.min(area.width - 32, 520)
        y: root.sheet.showCoachMark ? area.y + 12 : area.y - height - 12
        opacity: root.sheet.showCoachMark ? 1 : 0
        visible: opacity > 0
        height: coachRow.implicitHeight + 24
        radius: 8
        color: TKPalette.surface
        border.width: 1
        border.color: TKPalette.border
        Behavior on y { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
        Row {
            id: coachRow
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 12
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "lightbulb.fill"
                size: 14
                color: "#FF9500"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 14 - 24 - 24
                text: qsTr("Invite your team and manage settings here.")
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: TKPalette.textPrimary
            }
            ChromeButton {
                anchors.verticalCenter: parent.verticalCenter
                objectName: "dismissCoachMark"
                implicitWidth: 24
                implicitHeight: 24
                symbol: "xmark"
                symbolSize: 12
                tint: TKPalette.textTertiary
                Accessible.name: qsTr("Dismiss")
                onClicked: root.sheet.dismissCoachMark()
            }
        }
    }

    ToastHost {
        anchors.fill: parent
        toastState: root.sheet.toast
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
            icons: IconCatalogue.organizationIcons
            onIconPicked: name => { root.sheet.chooseIcon(name); root.showingIconPicker = false; }
            onColorChosen: hex => root.sheet.chooseTint(hex)
            onDismissed: root.showingIconPicker = false
        }
    }

    SettingsDialog {
        id: deleteConfirm
        objectName: "deleteWorldConfirm"
        title: qsTr("Delete %1?").arg(root.sheet.worldName)
        message: qsTr("This world and all its scenes move to Archived. You can restore them from the world switcher.")
        onClosed: root.showingArchiveConfirm = false
        SettingsButton {
            objectName: "confirmDeleteWorld"
            kind: "danger"
            text: qsTr("Delete")
            onClicked: { root.showingArchiveConfirm = false; root.sheet.deleteWorld(); }
        }
        SettingsButton {
            text: qsTr("Cancel")
            onClicked: root.showingArchiveConfirm = false
        }
    }
}
