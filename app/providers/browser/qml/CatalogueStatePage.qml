import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Providers

// The root of the sheet before the providers are known: a spinner while they load, or what went
// wrong with "Try Again".
Rectangle {
    id: root
    required property AssetBrowserModel browser
    color: TKPalette.background

    KitBusyIndicator {
        anchors.centerIn: parent
        running: root.browser.rootPage === "loading"
        visible: running
    }
    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 16
        visible: root.browser.rootPage === "error"
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "wifi.exclamationmark"
            size: 40
            color: TKPalette.textTertiary
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Couldn't load integrations")
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.browser.providersError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 16
            color: TKPalette.textTertiary
        }
        AbstractButton {
            objectName: "tryAgain"
            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: again.implicitWidth + 32
            implicitHeight: again.implicitHeight + 24
            enabled: !root.browser.isLoadingProviders
            Accessible.name: again.text
            onClicked: root.browser.reloadProviders()
            background: Rectangle {
                radius: height / 2
                color: Theme.withAlpha(TKPalette.accent, 0.15)
            }
            contentItem: Label {
                id: again
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Try Again")
                font.pixelSize: 13
                font.weight: Font.Medium
                color: TKPalette.accent
            }
        }
    }
}
