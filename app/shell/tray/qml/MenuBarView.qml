import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Shell

// The tray panel's navigator: signed out, no world yet, or the selected world's sidebar with a
// scene opened over it, a schedule over that and a job as a card over everything.
Item {
    id: root
    required property MenuBarViewModel view
    // The program's job page as a card (null: a placeholder).
    property Component jobCard: null
    // The program's scene page (properties sceneId and worldId; null: a placeholder).
    property Component scenePage: null
    implicitWidth: 380
    implicitHeight: 680
    clip: true

    // Signed out.
    ColumnLayout {
        visible: !root.view.signedIn
        anchors.centerIn: parent
        width: parent.width - 16
        spacing: 12
        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "brain"
            size: 32
            color: TKPalette.textSecondary
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Not signed in")
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        KitButton {
            Layout.alignment: Qt.AlignHCenter
            prominent: true
            text: qsTr("Open Tarvik")
            onClicked: root.view.openMainWindow()
        }
    }

    // Signed in, no world.
    ColumnLayout {
        visible: root.view.signedIn && !root.view.hasWorld
        anchors.centerIn: parent
        spacing: 8
        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "building.2"
            size: 24
            color: TKPalette.textTertiary
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("No workspace")
            font.pixelSize: 12
            color: TKPalette.textSecondary
        }
    }

    // The world stack.
    Item {
        anchors.fill: parent
        visible: root.view.signedIn && root.view.hasWorld

        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: header.implicitHeight + 12
                color: TKPalette.secondaryBackground
                RowLayout {
                    id: header
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 12
                    PanelButton {
                        symbol: "macwindow"
                        text: qsTr("Open Tarvik")
                        onActivated: root.view.openMainWindow()
                    }
                    Item { Layout.fillWidth: true }
                    PanelButton {
                        symbol: root.view.pinSymbol
                        help: root.view.pinHelp
                        tint: root.view.pinAccented ? Theme.dynamicColor(Theme.activeTheme.accent, Theme.dark)
                                                    : TKPalette.textSecondary
                        onActivated: root.view.pressPin()
                    }
                    PanelButton {
                        id: more
                        symbol: "ellipsis"
                        help: qsTr("More")
                        symbolSize: 14
                        onActivated: moreMenu.popup(more, 0, more.height)
                        KitMenu {
                            id: moreMenu
                            objectName: "panelMoreMenu"
                            SymbolMenuItem { text: qsTr("Open Tarvik"); symbol: "macwindow"; onTriggered: root.view.openMainWindow() }
                            SymbolMenuItem { text: qsTr("Settings…"); symbol: "gearshape"; onTriggered: root.view.openSettings() }
                            KitMenuSeparator {}
                            SymbolMenuItem {
                                text: qsTr("Sign Out")
                                symbol: "rectangle.portrait.and.arrow.right"
                                onTriggered: root.view.signOut()
                            }
                            SymbolMenuItem { text: qsTr("Quit Tarvik"); symbol: "power"; onTriggered: root.view.quit() }
                        }
                    }
                }
            }
            Sidebar {
                Layout.fillWidth: true
                Layout.fillHeight: true
                sidebar: root.view.sidebar
                color: TKPalette.background
            }
        }

        // The open scene: the program's scene page, one for each scene opened.
        PanelPage {
            id: scenePanel
            anchors.fill: parent
            shown: root.view.selectedSceneId.length > 0
            z: 1
            title: root.view.sceneTitle
            onBack: root.view.back()
            body: root.scenePage ? "" : qsTr("The scene opens here.")
            Loader {
                id: sceneLoader
                objectName: "panelScenePage"
                anchors.fill: parent
                anchors.topMargin: 40
                readonly property string sceneId: root.view.selectedSceneId
                // The scene, once the program's page is there (it may come after the panel).
                readonly property string identity: root.scenePage ? sceneLoader.sceneId : ""
                onIdentityChanged: {
                    sourceComponent = null;
                    if (identity !== "")
                        sourceComponent = root.scenePage;
                }
                Component.onCompleted: if (identity !== "") sourceComponent = root.scenePage
                onLoaded: {
                    item.worldId = root.view.selectedWorldId;
                    item.sceneId = sceneLoader.sceneId;
                }
            }
        }
        // A schedule over it: the program's scheduled-job page when it has one.
        PanelPage {
            id: schedulePage
            anchors.fill: parent
            shown: root.view.showsSchedule
            z: 2
            title: qsTr("Schedule")
            onBack: root.view.closeSchedule()
            body: root.view.scheduledJobPage ? "" : qsTr("The schedule opens here.")
            Loader {
                id: scheduleLoader
                anchors.fill: parent
                anchors.topMargin: 40
                active: schedulePage.shown && root.view.scheduledJobPage !== null
                sourceComponent: root.view.scheduledJobPage
                onLoaded: {
                    item.sceneId = root.view.scheduleSceneId;
                    item.jobId = root.view.scheduleJobId;
                    if (item.showsTitleBar !== undefined)
                        item.showsTitleBar = true;
                }
                Connections {
                    target: scheduleLoader.item
                    ignoreUnknownSignals: true
                    function onDismissed() { root.view.closeSchedule() }
                    function onOpenJob(sceneId, jobId) { root.view.openJobCard(sceneId, jobId) }
                }
            }
        }
        // A job as a card, over a dimmed backdrop that closes it. It is a layer of its own: the
        // page beneath, a layer too, would take the backdrop's tap from it.
        Item {
            anchors.fill: parent
            z: 3
            visible: root.view.openJobId.length > 0
            property PointerLayer pointerLayer: PointerLayer {}
            Rectangle {
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, 0.4)
                TapHandler { onTapped: root.view.closeJob() }
            }
            Rectangle {
                anchors.centerIn: parent
                width: 342
                height: 646
                radius: 20
                color: TKPalette.background
                clip: true
                Text {
                    anchors.centerIn: parent
                    visible: !root.jobCard
                    text: qsTr("The job opens here.")
                    font.pixelSize: 13
                    color: TKPalette.textTertiary
                }
                // The program's job page as a card; a new one for each job opened.
                Loader {
                    id: jobCardLoader
                    anchors.fill: parent
                    readonly property string identity: root.view.openJobId.length > 0
                        ? root.view.openJobSceneId + "/" + root.view.openJobId : ""
                    onIdentityChanged: {
                        sourceComponent = null;
                        if (identity !== "" && root.jobCard)
                            sourceComponent = root.jobCard;
                    }
                    Component.onCompleted: if (identity !== "" && root.jobCard) sourceComponent = root.jobCard
                    onLoaded: {
                        item.kind = "panel";
                        item.closer = root.view;
                        item.sceneId = root.view.openJobSceneId;
                        item.jobId = root.view.openJobId;
                    }
                }
            }
        }
    }
}
