import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// Stands in the job dock until the job page is built: the job's id and the dock's own controls.
Item {
    id: page
    property var dock: null
    // The job the window keeps this page for (its place in the window's kept pages).
    property string sceneId
    property string jobId

    RowLayout {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 4
        Text {
            Layout.fillWidth: true
            text: page.dock ? (page.dock.jobId === "new" ? qsTr("New job") : qsTr("Job %1").arg(page.dock.jobId)) : ""
            elide: Text.ElideRight
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        ChromeButton {
            visible: page.dock !== null && page.dock.canToggleExpanded
            symbol: page.dock && page.dock.expanded ? "arrow.down.right.and.arrow.up.left" : "arrow.up.left.and.arrow.down.right"
            text: page.dock && page.dock.expanded ? qsTr("Collapse") : qsTr("Expand")
            implicitWidth: 32
            implicitHeight: 32
            onClicked: page.dock.toggleExpanded()
        }
        ChromeButton {
            symbol: "xmark"
            text: qsTr("Close")
            implicitWidth: 32
            implicitHeight: 32
            onClicked: page.dock.closeDockedJob()
        }
    }
    Text {
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTr("The job page is not part of this build yet.")
        font.pixelSize: 13
        color: TKPalette.textTertiary
    }
}
