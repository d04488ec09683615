import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Widgets

// One item of a list cell on a page of its own: its badge, its key-value details, its body and its
// action buttons, each shown only when the item has it. An action runs at once (no question here:
// the host asks where the action wants it).
Flickable {
    id: root
    required property var item
    signal action(string actionId)

    readonly property bool hasDetails: !!root.item && root.item.details !== undefined
    readonly property bool hasBody: !!root.item && root.item.content !== null && root.item.content !== undefined
                                    && root.item.content.length > 0
    readonly property var actions: root.item && root.item.actions ? root.item.actions : []

    contentHeight: column.implicitHeight + 12
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
    objectName: "listItemDetailPage"

    ColumnLayout {
        id: column
        width: root.width
        spacing: 0

        // Badge: a tinted pill when it has a colour, the tertiary tint alone otherwise.
        Item {
            visible: !!root.item && root.item.badge !== undefined
            Layout.leftMargin: 16
            Layout.topMargin: 12
            Layout.bottomMargin: 8
            implicitWidth: badgeRow.implicitWidth + (badgeLook.hasColor ? 12 : 0)
            implicitHeight: badgeRow.implicitHeight + (badgeLook.hasColor ? 4 : 0)
            QtObject {
                id: badgeLook
                readonly property var badge: root.item ? root.item.badge : undefined
                readonly property bool hasColor: badge !== undefined && badge.color !== null && badge.color !== undefined
                readonly property color tint: hasColor ? Theme.hexColor(badge.color) : TKPalette.textTertiary
                readonly property string text: badge === undefined ? "" : badge.display
            }
            Rectangle {
                anchors.fill: parent
                visible: badgeLook.hasColor
                radius: height / 2
                color: Theme.withAlpha(badgeLook.tint, 0.12)
            }
            Row {
                id: badgeRow
                anchors.centerIn: parent
                spacing: 2
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: badgeLook.badge !== undefined && badgeLook.badge.icon !== null && badgeLook.badge.icon !== undefined
                    name: visible ? badgeLook.badge.icon : ""
                    size: 11
                    color: badgeLook.tint
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: badgeLook.text
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: badgeLook.tint
                }
            }
        }

        // Details: a 100-point key column, the value on at most three lines.
        Repeater {
            model: root.hasDetails ? root.item.details : []
            delegate: ColumnLayout {
                id: detailRow
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0
                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.topMargin: 6
                    Layout.bottomMargin: 6
                    spacing: 8
                    Text {
                        Layout.preferredWidth: 100
                        Layout.alignment: Qt.AlignVCenter
                        text: detailRow.modelData.key
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: TKPalette.textTertiary
                    }
                    Text {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1 // the row's width, not the one-line text's
                        Layout.alignment: Qt.AlignVCenter
                        text: detailRow.modelData.value
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: TKPalette.textPrimary
                    }
                }
                Rectangle {
                    visible: detailRow.index < root.item.details.length - 1
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.preferredHeight: 1
                    color: Theme.withAlpha(TKPalette.border, 0.3)
                }
            }
        }

        // Body.
        Rectangle {
            visible: root.hasBody && root.hasDetails
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.preferredHeight: 1
            color: Theme.withAlpha(TKPalette.border, 0.3)
        }
        TextEdit {
            visible: root.hasBody
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            text: root.hasBody ? root.item.content : ""
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: TKPalette.textPrimary
            objectName: "listItemBody"
        }

        // Actions, in one row at the leading edge.
        Rectangle {
            visible: root.actions.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            Layout.preferredHeight: 1
            color: Theme.withAlpha(TKPalette.border, 0.3)
        }
        Row {
            visible: root.actions.length > 0
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 12
            Repeater {
                model: root.actions
                delegate: AbstractButton {
                    id: actionButton
                    required property var modelData
                    readonly property color tint: actionButton.modelData.destructive ? TKPalette.error : TKPalette.accent
                    objectName: "itemAction:" + actionButton.modelData.id
                    Accessible.name: actionButton.modelData.name
                    focusPolicy: Qt.StrongFocus
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 10
                    bottomPadding: 10
                    onClicked: root.action(actionButton.modelData.id)
                    contentItem: Row {
                        spacing: 6
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: actionButton.modelData.icon
                            size: 13
                            color: actionButton.tint
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: actionButton.modelData.name
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            color: actionButton.tint
                        }
                    }
                    background: Rectangle {
                        radius: height / 2
                        color: Theme.withAlpha(actionButton.tint, actionButton.down ? 0.2 : 0.1)
                        border.width: actionButton.visualFocus ? 2 : 0
                        border.color: TKPalette.accent
                    }
                }
            }
        }
    }
}
