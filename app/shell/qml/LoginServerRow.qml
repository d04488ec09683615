import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// Which server the sign-in goes to: the fixed target server, the open server field, or the
// "Self-hosted?" button (with the chosen address and a "Custom" badge when it is not the default).
Item {
    id: root
    required property var login
    implicitHeight: loader.implicitHeight + (warning.visible ? warning.implicitHeight + 8 : 0)
    implicitWidth: 376

    Component {
        id: fixedRow
        Item {
            implicitHeight: 24
            Row {
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 32)
                spacing: 12
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "server.rack"
                    size: 14
                    color: TKPalette.textTertiary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - 26)
                    text: root.login.targetServerURL
                    font.pixelSize: 13
                    color: TKPalette.textSecondary
                    elide: Text.ElideMiddle
                }
            }
        }
    }
    Component {
        id: fieldRow
        ColumnLayout {
            spacing: 12
            Rectangle {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                implicitHeight: field.implicitHeight + 24
                radius: 12
                color: TKPalette.surface
                border.width: 1
                border.color: field.activeFocus ? TKPalette.accent : TKPalette.border
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 12
                    SymbolIcon {
                        name: "server.rack"
                        size: 14
                        color: TKPalette.textTertiary
                    }
                    TextField {
                        id: field
                        objectName: "server-field"
                        Layout.fillWidth: true
                        text: root.login.serverURL
                        onTextEdited: root.login.serverURL = text
                        placeholderText: qsTr("Server URL")
                        placeholderTextColor: TKPalette.textTertiary
                        color: TKPalette.textPrimary
                        font.pixelSize: 16
                        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText
                        background: null
                        padding: 0
                        Accessible.name: qsTr("Server URL")
                        Component.onCompleted: forceActiveFocus()
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                LoginLinkButton {
                    visible: root.login.isCustomServer
                    text: qsTr("Reset to Default")
                    textSize: 13
                    textColor: TKPalette.textSecondary
                    onClicked: root.login.resetServer()
                }
                Item { Layout.fillWidth: true }
                LoginLinkButton {
                    text: qsTr("Done")
                    textSize: 13
                    strong: true
                    textColor: TKPalette.textPrimary
                    onClicked: root.login.serverDone()
                }
            }
        }
    }
    Component {
        id: chooserButton
        Item {
            implicitHeight: button.implicitHeight
            AbstractButton {
                id: button
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, parent.width)
                implicitHeight: 28
                implicitWidth: row.implicitWidth + 32
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: root.login.isCustomServer ? root.login.serverURL : qsTr("Self-hosted?")
                onClicked: root.login.openServerField()
                background: Rectangle {
                    radius: 8
                    color: button.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.05) : "transparent"
                    border.width: button.visualFocus ? 2 : 0
                    border.color: TKPalette.accentBlueAdaptive
                }
                contentItem: Item {
                    Row {
                        id: row
                        anchors.centerIn: parent
                        spacing: 8
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "server.rack"
                            size: 11
                            color: TKPalette.textTertiary
                        }
                        Text {
                            visible: root.login.isCustomServer
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, root.width - 140)
                            text: root.login.serverURL
                            font.pixelSize: 13
                            color: TKPalette.textSecondary
                            elide: Text.ElideMiddle
                        }
                        Rectangle {
                            visible: root.login.isCustomServer
                            anchors.verticalCenter: parent.verticalCenter
                            implicitWidth: badge.implicitWidth + 10
                            implicitHeight: badge.implicitHeight + 2
                            radius: height / 2
                            color: TKPalette.accent
                            Text {
                                id: badge
                                anchors.centerIn: parent
                                text: qsTr("Custom")
                                font.pixelSize: 9
                                font.weight: Font.Medium
                                color: "white"
                            }
                        }
                        Text {
                            visible: !root.login.isCustomServer
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Self-hosted?")
                            font.pixelSize: 13
                            color: TKPalette.textTertiary
                        }
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.right"
                            size: 9
                            color: TKPalette.textTertiary
                        }
                    }
                }
            }
        }
    }

    Loader {
        id: loader
        width: root.width
        sourceComponent: root.login.hasTargetServer ? fixedRow
                       : root.login.showServerField ? fieldRow : chooserButton
    }

    // A plain-http server is allowed (a self-hosted one on a local network), never silently.
    Row {
        id: warning
        objectName: "unencrypted-warning"
        visible: root.login.isUnencryptedServer === true
        anchors.top: loader.bottom
        anchors.topMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, root.width - 32)
        spacing: 6
        Accessible.role: Accessible.StaticText
        Accessible.name: warningText.text
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "exclamationmark.triangle.fill"
            size: 12
            color: TKPalette.warning
        }
        Text {
            id: warningText
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.width - 50)
            text: qsTr("Not encrypted: your password and sign-in go over the network in the clear.")
            font.pixelSize: 12
            color: TKPalette.warning
            wrapMode: Text.Wrap
        }
    }
}
