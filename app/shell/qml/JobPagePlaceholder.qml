import QtQuick
import Tarvik.Kit

// Stands in for a job page of the compact stack until the job page is built.
Rectangle {
    id: page
    property string sceneId
    property string jobId
    property bool scheduled: false
    color: TKPalette.background
    Accessible.name: title.text
    Column {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 8
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: page.scheduled ? "calendar" : "sparkles"
            size: 40
            color: TKPalette.textTertiary
        }
        Text {
            id: title
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: page.jobId === "new" ? qsTr("New job")
                : page.scheduled ? qsTr("Scheduled job %1").arg(page.jobId) : qsTr("Job %1").arg(page.jobId)
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textSecondary
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("The job page is not part of this build yet.")
            font.pixelSize: 13
            color: TKPalette.textTertiary
        }
    }
}
