import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// Covers the page while it failed to load, with a way to try again.
Rectangle {
    id: root
    signal retry()
    color: Theme.dark ? "#17150F" : "#EAE5DA"
    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: 16
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "wifi.exclamationmark"
            size: 36
            color: Theme.dark ? "#6C6961" : "#8E8E90"
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Unable to load conversation")
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: Theme.dark ? "#ECE8DF" : "#1B1B1D"
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Check your connection and try again.")
            font.pixelSize: 13
            color: Theme.dark ? "#97948C" : "#5F5F62"
        }
        AbstractButton {
            id: retryButton
            anchors.horizontalCenter: parent.horizontalCenter
            Accessible.name: qsTr("Retry")
            implicitWidth: retryText.implicitWidth + 48
            implicitHeight: retryText.implicitHeight + 24
            onClicked: root.retry()
            background: Rectangle {
                radius: height / 2
                color: TKPalette.accent
                opacity: retryButton.down ? 0.8 : 1
                border.width: retryButton.visualFocus ? 2 : 0
                border.color: TKPalette.textPrimary
            }
            contentItem: Label {
                id: retryText
                text: qsTr("Retry")
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 16
                color: Theme.dark ? "#17150F" : "#EAE5DA"
            }
        }
    }
}
