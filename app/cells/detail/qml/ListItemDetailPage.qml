import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Cells as Cells

// One item of a list cell on a page of its own: its badge, its key-value details, its markdown body
// and its action buttons, each shown only when the item has it. An action runs at once (no question here:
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

        // Badge: the tiles' badge at the medium size.
        Cells.WidgetBadge {
            // { icon, text, pill, color }: the colour a hex text, or none.
            readonly property var look: root.item && root.item.badgeLook !== undefined ? root.item.badgeLook
                                                                                         : ({ icon: "", text: "", pill: false, color: null })
            visible: !!root.item && root.item.badgeLook !== undefined
            icon: look.icon
            text: look.text
            pill: look.pill
            colored: look.color !== null && look.color !== undefined
            hue: colored ? Theme.hexColor(look.color) : "transparent"
            faint: Theme.withAlpha(hue, 0.12)
            objectName: "listItemBadge"
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 12
            Layout.bottomMargin: 8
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
                // Key and value centred on each other; the value wraps in the width left to it.
                Item {
                    Layout.fillWidth: true
                    implicitHeight: Math.max(keyText.implicitHeight, valueText.implicitHeight) + 12
                    Text {
                        id: keyText
                        x: 16
                        width: 100
                        anchors.verticalCenter: parent.verticalCenter
                        text: detailRow.modelData.key
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: TKPalette.textTertiary
                    }
                    Text {
                        id: valueText
                        objectName: "listItemDetailValue"
                        x: keyText.x + keyText.width + 8
                        width: Math.max(0, parent.width - x - 16)
                        anchors.verticalCenter: parent.verticalCenter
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
        // The body's markdown as native blocks.
        MarkdownContentView {
            visible: root.hasBody
            Layout.fillWidth: true
            Layout.preferredWidth: 1 // the column's width, not the text's
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            markdown: root.hasBody ? root.item.content : ""
            style: "compact"
            fullContent: true
            selectable: true
            viewport: root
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
