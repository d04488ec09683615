import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Jobs

// People and agents to mention while an @-mention is typed; the first row is highlighted, a click
// picks a row.
Item {
    id: root
    required property MentionSuggestionsModel rows
    implicitWidth: Math.min(360, column.implicitWidth + 8) + 32
    implicitHeight: column.implicitHeight + 8
    Accessible.name: qsTr("Mentions")
    objectName: "composer.mentions"

    Rectangle {
        id: panel
        x: 16
        width: Math.min(360, root.width - 32)
        height: column.implicitHeight + 8
        radius: 9
        color: TKPalette.surface
        border.width: 1
        border.color: Theme.withAlpha(TKPalette.textTertiary, 0.25)

        Column {
            id: column
            x: 4
            y: 4
            width: panel.width - 8
            spacing: 2
            Repeater {
                model: root.rows
                delegate: AbstractButton {
                    id: rowButton
                    required property int index
                    required property string username
                    required property string name
                    required property string avatarUrl
                    required property bool isAgent
                    required property string subtitle
                    required property string initial
                    required property bool highlighted
                    objectName: "composer.mention." + rowButton.username
                    width: column.width
                    implicitHeight: label.implicitHeight + 12
                    Accessible.name: rowButton.name
                    Accessible.role: Accessible.Button
                    onClicked: root.rows.pick(rowButton.index)
                    background: Rectangle {
                        radius: 7
                        color: rowButton.highlighted ? Theme.withAlpha(TKPalette.accent, 0.12) : "transparent"
                        border.width: rowButton.visualFocus ? 2 : 0
                        border.color: TKPalette.accentBlueAdaptive
                    }
                    contentItem: RowLayout {
                        id: label
                        spacing: 12
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        Item {
                            Layout.leftMargin: 12
                            Layout.preferredWidth: 20
                            Layout.preferredHeight: 20
                            readonly property bool hasAvatar: rowButton.avatarUrl.length > 0
                                                              && avatar.status === Image.Ready
                            Image {
                                id: avatar
                                anchors.fill: parent
                                visible: parent.hasAvatar
                                source: rowButton.avatarUrl.startsWith("http") ? rowButton.avatarUrl : ""
                                fillMode: Image.PreserveAspectCrop
                                asynchronous: true
                                layer.enabled: parent.hasAvatar
                            }
                            Image {
                                anchors.centerIn: parent
                                width: 20
                                height: 16
                                visible: !parent.hasAvatar && rowButton.isAgent && rowButton.avatarUrl.length === 0
                                source: "qrc:/qt/qml/Tarvik/Shell/images/TarvikLogo.svg"
                                sourceSize: Qt.size(40, 32)
                                fillMode: Image.PreserveAspectFit
                            }
                            Rectangle {
                                anchors.fill: parent
                                radius: 10
                                visible: !parent.hasAvatar && !(rowButton.isAgent && rowButton.avatarUrl.length === 0)
                                color: rowButton.isAgent ? Theme.withAlpha(TKPalette.accent, 0.18)
                                                         : Theme.withAlpha(TKPalette.textTertiary, 0.25)
                                Text {
                                    anchors.centerIn: parent
                                    text: rowButton.initial
                                    font.pixelSize: 11
                                    font.weight: Font.DemiBold
                                    color: rowButton.isAgent ? TKPalette.accent : TKPalette.textPrimary
                                }
                            }
                        }
                        Text {
                            text: rowButton.name
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                            Layout.minimumWidth: 40
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            color: TKPalette.textPrimary
                        }
                        Text {
                            Layout.rightMargin: 12
                            Layout.leftMargin: 12
                            text: rowButton.subtitle
                            maximumLineCount: 1
                            font.pixelSize: 12
                            color: TKPalette.textTertiary
                        }
                    }
                }
            }
        }
    }
}
