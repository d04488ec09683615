import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Jobs
import Tarvik.Providers

// The providers where a world's model accounts are connected: personal subscriptions and
// commercial API keys. A row opens that provider's page in the asset browser of the world, over the
// lists; closing it comes back to them. "Done" ends the sheet.
Rectangle {
    id: root
    required property ModelSubscriptionsModel subscriptions
    signal done()
    implicitWidth: 520
    implicitHeight: 560
    color: TKPalette.background

    SheetHeader {
        id: header
        width: parent.width
        title: qsTr("Model Subscriptions")
        trailing: KitButton {
            text: qsTr("Done")
            textColor: TKPalette.accent
            onClicked: root.done()
        }
    }

    component OptionRow: AbstractButton {
        id: option
        required property var modelData
        Layout.fillWidth: true
        implicitHeight: optionContent.implicitHeight + 20
        Accessible.name: option.modelData.title
        Accessible.role: Accessible.Button
        objectName: "subscription_" + option.modelData.id
        onClicked: root.subscriptions.select(option.modelData.id)
        contentItem: Item {}
        background: Rectangle {
            color: option.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.04) : "transparent"
            radius: 10
        }
        RowLayout {
            id: optionContent
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            spacing: 12
            SymbolIcon {
                Layout.preferredWidth: 24
                name: option.modelData.icon
                size: 16
                font.weight: Font.Medium
                color: TKPalette.accent
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: option.modelData.title
                    elide: Text.ElideRight
                    font.pixelSize: 16
                    color: TKPalette.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: option.modelData.subtitle
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    color: TKPalette.textTertiary
                }
            }
            SymbolIcon { name: "chevron.right"; size: 12; font.weight: Font.DemiBold; color: TKPalette.textTertiary }
        }
    }
    component Section: ColumnLayout {
        property alias header: headerText.text
        property alias footer: footerText.text
        property alias options: optionRepeater.model
        Layout.fillWidth: true
        spacing: 6
        Text {
            id: headerText
            Layout.leftMargin: 4
            font.pixelSize: 12
            color: TKPalette.textTertiary
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: optionColumn.implicitHeight
            radius: 10
            color: TKPalette.secondaryBackground
            ColumnLayout {
                id: optionColumn
                width: parent.width
                spacing: 0
                Repeater {
                    id: optionRepeater
                    delegate: OptionRow {}
                }
            }
        }
        Text {
            id: footerText
            Layout.fillWidth: true
            Layout.leftMargin: 4
            wrapMode: Text.WordWrap
            font.pixelSize: 12
            color: TKPalette.textTertiary
        }
    }

    Flickable {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: sections.implicitHeight + 32
        clip: true
        ColumnLayout {
            id: sections
            x: 20
            y: 8
            width: parent.width - 40
            spacing: 20
            Section {
                header: qsTr("Your Subscriptions ($0 in Tarvik)")
                footer: qsTr("Personal subscriptions follow each vendor's consumer terms (outside Tarvik's EU DPA) and stay off by default in shared Team workspaces.")
                options: root.subscriptions.subscriptions
            }
            Section {
                header: qsTr("Commercial API Keys")
                footer: qsTr("Commercial API keys and Tarvik credits run under commercial API terms and Tarvik's EU DPA.")
                options: root.subscriptions.commercialKeys
            }
        }
    }

    // The chosen provider's page.
    Loader {
        active: ProviderPages.available && root.subscriptions.selectedProviderId !== ""
        sourceComponent: Item {
            id: browserHost
            readonly property AssetBrowserModel browser: root.subscriptions.makeAssetBrowser(browserHost)
            // No world to open it on: back to the lists.
            Component.onCompleted: if (browserHost.browser === null) Qt.callLater(root.subscriptions.browserEnded)
            Loader {
                active: browserHost.browser !== null
                sourceComponent: AssetBrowserSheet {
                    objectName: "subscriptionsAssetBrowserSheet"
                    browser: browserHost.browser
                }
            }
        }
    }
}
