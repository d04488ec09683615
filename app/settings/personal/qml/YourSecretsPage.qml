import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Settings

// The names of an account's secrets, grouped by world, with where each applies. Values are never
// shown. A spinner before the first answer, the empty and error views over the list.
Item {
    id: root
    required property SecretsModel secrets
    signal back()
    objectName: "secrets.page"

    Component.onCompleted: root.secrets.loadForPage()
    // The refresh key (F5, Ctrl+R) loads the list again, as pulling it down does on a touch screen.
    Shortcut {
        sequences: [StandardKey.Refresh]
        enabled: root.visible
        onActivated: root.secrets.loadForPage()
    }

    Rectangle { anchors.fill: parent; color: TKPalette.background }

    SheetHeader {
        id: header
        width: parent.width
        title: qsTr("Your secrets")
        leadingText: qsTr("Back")
        onLeadingClicked: root.back()
    }

    ScrollView {
        id: scroll
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: availableWidth
        clip: true
        Column {
            x: 20
            width: scroll.availableWidth - 40
            Item { width: parent.width; height: 12 }
            Text {
                x: 4
                width: parent.width - 8
                text: qsTr("Names only. Values are never shown here, and Tarvik fills them in only when a step runs.")
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: TKPalette.textSecondary
            }
            Repeater {
                model: root.secrets.groups
                delegate: Column {
                    required property var modelData
                    width: parent ? parent.width : 0
                    SettingsHeading { text: modelData.title }
                    SettingsRows {
                        Repeater {
                            model: modelData.secrets
                            delegate: RowLayout {
                                required property var modelData
                                width: parent ? parent.width : 0
                                height: Math.max(48, texts.implicitHeight + 20)
                                spacing: 12
                                SymbolIcon {
                                    Layout.preferredWidth: 20
                                    Layout.alignment: Qt.AlignTop
                                    Layout.topMargin: 12
                                    name: modelData.symbol
                                    size: 14
                                    color: TKPalette.textSecondary
                                }
                                ColumnLayout {
                                    id: texts
                                    Layout.fillWidth: true
                                    spacing: 3
                                    Label {
                                        Layout.fillWidth: true
                                        text: modelData.name
                                        textFormat: Text.PlainText
                                        elide: Text.ElideMiddle
                                        font.pixelSize: 14
                                        font.family: Theme.monospaceFamily
                                        color: TKPalette.textPrimary
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        visible: modelData.hasParts
                                        text: modelData.parts
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        font.pixelSize: 12
                                        font.weight: Font.Medium
                                        font.family: Theme.monospaceFamily
                                        color: TKPalette.textTertiary
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        text: modelData.place
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        maximumLineCount: 2
                                        elide: Text.ElideRight
                                        font.pixelSize: 13
                                        color: TKPalette.textSecondary
                                    }
                                }
                            }
                        }
                    }
                }
            }
            Item { width: parent.width; height: 24 }
        }
    }

    // What shows over the list.
    KitBusyIndicator {
        objectName: "secrets.loading"
        anchors.centerIn: scroll
        visible: root.secrets.overlay === "loading"
        running: visible
    }
    ColumnLayout {
        objectName: "secrets.status"
        anchors.centerIn: scroll
        width: Math.min(360, scroll.width - 48)
        visible: root.secrets.overlay === "error" || root.secrets.overlay === "empty"
        spacing: 8
        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            name: root.secrets.overlay === "error" ? "exclamationmark.triangle" : "key"
            size: 34
            color: TKPalette.textTertiary
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.secrets.overlay === "error" ? qsTr("Couldn't load your secrets") : qsTr("No secrets yet")
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.secrets.overlay === "error" ? root.secrets.loadError
                                                  : qsTr("When a job asks you for a key or a card, it shows up here.")
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: TKPalette.textSecondary
        }
        SettingsButton {
            objectName: "secrets.retry"
            Layout.alignment: Qt.AlignHCenter
            visible: root.secrets.overlay === "error"
            text: qsTr("Try again")
            onClicked: root.secrets.loadForPage()
        }
    }
}
