import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Jobs

// Holds the chat page host's place: the loading state, the load error and the first message
// waiting to be sent.
Item {
    id: root
    property JobPageModel page: null
    Accessible.name: qsTr("Conversation")
    Column {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 10
        KitBusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.page !== null && root.page.isLoadingMessages
            running: visible
        }
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.page !== null && !root.page.isLoadingMessages
            name: "sparkles"
            size: 32
            color: TKPalette.textTertiary
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.page === null ? ""
                : root.page.loadError.length > 0 ? qsTr("The conversation could not be loaded.")
                : root.page.initialAsk.length > 0 ? root.page.initialAsk
                : root.page.createsJob ? qsTr("Ask for something to start a job.")
                : qsTr("The conversation appears here.")
            font.pixelSize: 13
            color: TKPalette.textSecondary
        }
    }
}
