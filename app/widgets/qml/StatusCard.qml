import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Widgets

// The health of what a cell watches: a coloured dot, the message and (unless healthy) the state,
// then the details (those that fit whole above the bottom padding; a detail the cell's edge would
// cut through is left out), then Reconnect for an expired connection when the host can reconnect it.
Item {
    id: root
    property widgetAsset asset
    property widgetPayload payload
    // From a widget renderer: the payload, followed in C++ (a set `payload` is then ignored).
    property PayloadSource payloadSource: null
    property var reconnect: null // function(asset)

    StatusCardModel {
        id: card
        payload: root.payload
        payloadSource: root.payloadSource
    }
    readonly property color statusColor: card.color
    readonly property bool showsReconnect: card.expired && root.reconnect !== null

    implicitHeight: column.implicitHeight + 24

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: root.width - 24
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Rectangle {
                Layout.preferredWidth: 8
                Layout.preferredHeight: 8
                radius: 4
                color: root.statusColor
            }
            LineText {
                Layout.fillWidth: true
                text: card.message
                wrapMode: LineText.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Medium
                color: TKPalette.textPrimary
            }
            Rectangle {
                visible: !card.healthy
                Layout.preferredWidth: badgeText.implicitWidth + 16
                Layout.preferredHeight: badgeText.implicitHeight + 4
                radius: height / 2
                color: card.badgeFill
                LineText {
                    id: badgeText
                    anchors.centerIn: parent
                    text: card.badge
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: root.statusColor
                }
            }
        }

        Hairline {
            visible: detailRows.shownCount > 0
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: TKPalette.border
        }
        ColumnLayout {
            id: detailColumn
            visible: detailRows.shownCount > 0
            Layout.fillWidth: true
            spacing: 4
            Repeater {
                visible: false // draws nothing; its delegates are its parent's children
                id: details
                model: WidgetRows { id: detailRows; valuesOf: card; valuesProperty: "details"; members: ["key", "value"]; keepsSpares: true }
                delegate: RowLayout {
                    id: detail
                    required property bool rowShown
                    // Texts are `var`, read as they are stored.
                    required property var key
                    required property var value
                    visible: rowShown
                    opacity: column.y + detailColumn.y + y + height <= root.height - 12 + 0.5 ? 1 : 0
                    Layout.fillWidth: true
                    spacing: 12
                    Text {
                        Layout.preferredWidth: Math.min(implicitWidth, 140)
                        Layout.alignment: Qt.AlignTop
                        text: detail.key
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: TKPalette.textSecondary
                    }
                    LineText {
                        Layout.fillWidth: true
                        text: detail.value
                        wrapMode: LineText.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: TKPalette.textPrimary
                    }
                }
            }
        }

        Hairline {
            visible: root.showsReconnect
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: TKPalette.border
        }
        AbstractButton {
            id: reconnectButton
            objectName: "reconnectButton"
            visible: root.showsReconnect
            Layout.fillWidth: true
            implicitHeight: label.implicitHeight + 8
            Accessible.name: qsTr("Reconnect")
            onClicked: if (root.reconnect) root.reconnect(root.asset)
            contentItem: Item {
                RowLayout {
                    id: label
                    anchors.centerIn: parent
                    spacing: 4
                    SymbolIcon {
                        name: "arrow.triangle.2.circlepath"
                        size: 12
                        color: TKPalette.accent
                    }
                    Text {
                        text: qsTr("Reconnect")
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.Medium
                        color: TKPalette.accent
                    }
                }
            }
            background: Rectangle {
                color: reconnectButton.visualFocus ? Theme.withAlpha(TKPalette.accent, 0.12) : "transparent"
                radius: 6
            }
        }
    }
}
