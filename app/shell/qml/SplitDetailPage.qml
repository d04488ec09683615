import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Shell

// The split layout's page over the scene page: a scheduled job's page under a row back to the
// scene. The page is the window's kept page of the route (it comes back after a change of layout,
// with its sheets); a run opened in it docks beside it.
Rectangle {
    id: root
    // The route (MainViewModel.splitDetailPage); empty: nothing shows.
    property var page: ({})
    readonly property bool shown: root.page.kind === "scheduled" && Shell.scheduledJobPage !== null
    visible: root.shown
    color: TKPalette.background

    Item {
        id: backRow
        anchors.left: parent.left
        anchors.right: parent.right
        height: 44
        AbstractButton {
            id: back
            objectName: "splitDetailBack"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            height: 36
            width: Math.min(implicitWidth, backRow.width - 8)
            focusPolicy: Qt.StrongFocus
            text: root.page.sceneName !== undefined && root.page.sceneName.length > 0 ? root.page.sceneName : qsTr("Back")
            Accessible.name: qsTr("Back to %1").arg(text)
            onClicked: Shell.main.popSplitDetail()
            contentItem: Row {
                spacing: 2
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.left"
                    size: 20
                    color: TKPalette.accent
                    opacity: back.down ? 0.6 : 1
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, backRow.width - 48)
                    text: back.text
                    elide: Text.ElideRight
                    font.pixelSize: 15
                    color: TKPalette.accent
                    opacity: back.down ? 0.6 : 1
                }
            }
            background: Rectangle {
                radius: 8
                color: "transparent"
                border.width: back.visualFocus ? 2 : 0
                border.color: TKPalette.accent
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: TKPalette.border
        }
    }

    // The page, in a place of the window's kept pages (`slot`: a PageSlot of kind "scheduled"), or
    // made here for each route without one.
    property Component slot: null
    Loader {
        id: pageLoader
        anchors.top: backRow.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        readonly property string identity: root.shown ? root.page.sceneId + "/" + root.page.jobId : ""
        readonly property var shownPage: pageLoader.item && pageLoader.item.page !== undefined ? pageLoader.item.page : pageLoader.item
        // The page is placed once for each route (placed again, a schedule's page with its sheets
        // would go).
        property string builtIdentity: ""
        function rebuild() {
            if (builtIdentity === identity && (identity === "" || sourceComponent !== null))
                return;
            builtIdentity = identity;
            sourceComponent = null;
            if (identity !== "")
                sourceComponent = root.slot ?? Shell.scheduledJobPage;
        }
        onIdentityChanged: pageLoader.rebuild()
        Component.onCompleted: pageLoader.rebuild()
        onLoaded: {
            item.sceneId = root.page.sceneId;
            item.jobId = root.page.jobId;
        }
        Connections {
            target: pageLoader.shownPage
            ignoreUnknownSignals: true
            // A page that deleted its job goes back.
            function onDismissed() { Shell.main.popSplitDetail() }
            function onOpenJob(sceneId, jobId) { Shell.main.dockJob(jobId) } // a run of this scene
        }
    }
}
