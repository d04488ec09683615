import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Jobs

// Opens a scheduled job known by its scene and id: a progress indicator while it is looked for,
// its page once found, "Job not found" otherwise. Given a `loader`, or one from SchedulePages.
Rectangle {
    id: root
    property string sceneId
    property string jobId
    property ScheduledJobLoader loader: null
    property bool showsTitleBar: true
    signal dismissed()
    signal openJob(string sceneId, string jobId)
    color: TKPalette.background

    function start() {
        if (!root.loader && SchedulePages.available && root.sceneId.length > 0 && root.jobId.length > 0)
            root.loader = SchedulePages.makeLoader(root, root.sceneId, root.jobId);
        if (root.loader)
            root.loader.load();
    }
    Component.onCompleted: root.start()
    onJobIdChanged: if (!root.loader) root.start()

    KitBusyIndicator {
        anchors.centerIn: parent
        running: visible
        visible: !root.loader || root.loader.isLoading
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        visible: root.loader !== null && root.loader.notFound
        spacing: 8
        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "exclamationmark.triangle"
            size: 40
            color: TKPalette.textTertiary
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Job not found")
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("This scheduled job could not be loaded.")
            font.pixelSize: 13
            color: TKPalette.textSecondary
        }
    }

    Loader {
        anchors.fill: parent
        active: root.loader !== null && root.loader.page !== null
        sourceComponent: ScheduledJobDetailView {
            page: root.loader.page
            showsTitleBar: root.showsTitleBar
            onDismissed: root.dismissed()
            onOpenJob: (sceneId, jobId) => root.openJob(sceneId, jobId)
        }
    }
}
