import QtQuick
import Tarvik.Shell
import Tarvik.Scene
import Tarvik.Device
import Tarvik.Jobs
import Tarvik.Settings
import Tarvik.Widgets

// What the program's window shows beyond its start: the page of the selected scene (one page
// follows the selection from scene to scene; the compact stack gives each page it pushes its own
// scene, and there jobs open as pages rather than in the dock), the job pages of the dock, the
// compact stack and the tray panel's card, the sidebar's and the page's sheets, and the questions
// before an agent first uses the person's devices. The window makes it after its first frame.
Item {
    id: pages
    property Component dockedJobPage: Component {
        JobDetailPage {}
    }
    property Component jobPage: Component {
        JobDetailPage {
            kind: "stack"
            closer: Shell.main
        }
    }
    Component {
        id: panelCard
        JobDetailPage {
            kind: "panel"
        }
    }
    // A scheduled job's page, for the compact stack's route and the tray panel.
    Component {
        id: scheduledJobPage
        ScheduledJobLoadingView {}
    }
    // The job composer under each scene.
    Component {
        id: sceneComposer
        SceneComposer {}
    }
    // The scene settings sheet, for the scene page and the sidebar.
    Component {
        id: pageSettings
        ScenePageSettings {}
    }
    Component {
        id: sidebarSettings
        SceneSettingsPopup {}
    }
    // The sidebar's New Scene sheet, once its services are installed.
    Component {
        id: createSceneSheet
        CreateSceneSheet {}
    }
    Binding {
        target: Shell
        property: "createSceneSheet"
        value: SceneSheets.available ? createSceneSheet : null
    }
    // The sidebar's Edit Scene sheet.
    Component {
        id: editSceneSheet
        EditSceneSheet {}
    }
    Binding {
        target: Shell
        property: "editSceneSheet"
        value: SceneSheets.available ? editSceneSheet : null
    }
    // The sidebar's profile sheet, once its services are installed; its add-account sheet signs in
    // with the program's sign-in screen.
    Component {
        id: profileSheet
        ProfileSheet {
            signInScreen: Component {
                Item {
                    id: signInHost
                    property var login: null
                    Loader {
                        anchors.fill: parent
                        active: signInHost.login !== null
                        sourceComponent: LoginView {
                            login: signInHost.login
                        }
                    }
                }
            }
        }
    }
    Binding {
        target: Shell
        property: "profileSheet"
        value: ProfilePages.available ? profileSheet : null
    }
    // The New World sheet, once its services are installed.
    Component {
        id: createWorldSheet
        CreateOrganizationSheet {}
    }
    Binding {
        target: Shell
        property: "createWorldSheet"
        value: WorldSheets.available ? createWorldSheet : null
    }
    // The sidebar's Move to World sheet and other-world picker.
    Component {
        id: moveSceneSheet
        MoveSceneSheet {}
    }
    Component {
        id: worldPickerSheet
        OtherWorldPickerSheet {}
    }
    Binding {
        target: Shell
        property: "moveSceneSheet"
        value: WorldSheets.available ? moveSceneSheet : null
    }
    Binding {
        target: Shell
        property: "worldPickerSheet"
        value: WorldSheets.available ? worldPickerSheet : null
    }
    // The sidebar's world settings.
    Component {
        id: worldSettingsSheet
        OrganizationSettingsPopup {}
    }
    Binding {
        target: Shell
        property: "worldSettingsSheet"
        value: WorldSheets.available ? worldSettingsSheet : null
    }
    // The sidebar's scene settings, once their services are installed (after this window is made).
    Binding {
        target: Shell
        property: "sceneSettings"
        value: SettingsPages.available ? sidebarSettings : null
    }
    // The tray panel's scene page: its jobs and schedules open in the panel.
    Component {
        id: panelScenePage
        ScenePage {
            host: "panel"
            docksJobs: false
            composer: ComposerPages.available ? sceneComposer : null
            settingsSheet: SettingsPages.available ? pageSettings : null
            transferPicker: WorldSheets.available ? worldPickerSheet : null
        }
    }
    Component.onCompleted: {
        Shell.scheduledJobPage = scheduledJobPage;
        Shell.jobCard = panelCard;
        Shell.panelScenePage = panelScenePage;
    }
    property Component detailPage: Component {
        ScenePage {
            sceneId: Shell.main ? Shell.main.selectedSceneId : ""
            worldId: Shell.main ? Shell.main.selectedWorldId : ""
            docksJobs: Shell.main ? !Shell.main.compact : true
            host: Shell.main && Shell.main.compact ? "compact" : "detail"
            composer: ComposerPages.available ? sceneComposer : null
            settingsSheet: SettingsPages.available ? pageSettings : null
            transferPicker: WorldSheets.available ? worldPickerSheet : null
        }
    }
    // The question before an agent first uses Bluetooth here.
    BluetoothConsentSheet {
        anchors.fill: parent
        access: DeviceAccess.bluetooth
    }
    // The questions before an agent first uses the person's reminders, calendar or contacts, or
    // first takes a screenshot.
    PrivacyConsentSheet {
        anchors.fill: parent
        consent: DeviceAccess.reminders
    }
    PrivacyConsentSheet {
        anchors.fill: parent
        consent: DeviceAccess.calendar
    }
    PrivacyConsentSheet {
        anchors.fill: parent
        consent: DeviceAccess.contacts
    }
    PrivacyConsentSheet {
        anchors.fill: parent
        consent: DeviceAccess.screen
    }
    // The first command, file and browser-cell step an agent takes here.
    PrivacyConsentSheet {
        anchors.fill: parent
        consent: DeviceAccess.shell
    }
    PrivacyConsentSheet {
        anchors.fill: parent
        consent: DeviceAccess.files
    }
    PrivacyConsentSheet {
        anchors.fill: parent
        consent: DeviceAccess.browser
    }
    // The person's approval before an agent presses a control that pays or books in a browser cell.
    BrowserPayApprovalSheet {
        anchors.fill: parent
        approval: DeviceAccess.payApproval
    }
    // The person's allowance before an agent runs its own scripts in a cell's page.
    ItemConsentSheet {
        anchors.fill: parent
        consent: DeviceAccess.cellScripts
    }
    // The downloads of the window's pages, with their progress and a Cancel each.
    DownloadsStrip {
        anchors.fill: parent
    }
    // The person's allowance before a model from outside the offered ones is downloaded for an agent.
    ItemConsentSheet {
        anchors.fill: parent
        consent: DeviceAccess.models
    }
}
