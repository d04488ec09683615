import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Share

// The shared items, the message and its controls: job menu, agent chip and send button.
Rectangle {
    id: root
    required property ShareSheetModel sheet
    color: TKPalette.background
    implicitHeight: column.implicitHeight + 24

    ColumnLayout {
        id: column
        x: 16
        y: 12
        width: parent.width - 32
        spacing: 12

        ListView {
            id: strip
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            visible: root.sheet.attachments.count > 0
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.sheet.attachments
            delegate: AttachmentChip {
                required property int index
                required property string kind
                required property string label
                required property string symbol
                required property string thumbnail
                required property bool isAudio
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                sheet: root.sheet
                position: index
                chipLabel: label
                chipSymbol: symbol
                picture: thumbnail
                audio: isAudio
            }
        }

        Rectangle {
            id: box
            Layout.fillWidth: true
            implicitHeight: boxColumn.implicitHeight
            radius: 20
            color: TKPalette.surface
            border.width: 1
            border.color: Theme.withAlpha(TKPalette.border, 0.6)

            ColumnLayout {
                id: boxColumn
                width: parent.width
                spacing: 0

                ScrollView {
                    id: messageScroll
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    Layout.topMargin: 16
                    Layout.bottomMargin: 8
                    // One to six lines; longer text scrolls inside.
                    Layout.preferredHeight: Math.min(messageField.implicitHeight, 6 * lineHeight.height)
                    contentWidth: availableWidth
                    TextArea {
                        id: messageField
                        text: root.sheet.message
                        onTextChanged: root.sheet.message = text
                        placeholderText: root.sheet.messagePlaceholder
                        placeholderTextColor: TKPalette.textTertiary
                        color: TKPalette.textPrimary
                        font.pixelSize: 16
                        wrapMode: TextEdit.Wrap
                        padding: 0
                        background: null
                        focus: true
                        Accessible.name: root.sheet.messagePlaceholder
                    }
                    TextMetrics {
                        id: lineHeight
                        font: messageField.font
                        text: "Ag"
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    Layout.bottomMargin: 8
                    spacing: 8

                    JobMenuButton {
                        sheet: root.sheet
                        Layout.maximumWidth: parent.width - 40 - 8 - (agentChip.visible ? agentChip.width + 8 : 0)
                    }
                    Item { Layout.fillWidth: true }
                    AgentChip {
                        id: agentChip
                        visible: root.sheet.hasAgent
                        sheet: root.sheet
                    }
                    SendButton { sheet: root.sheet }
                }
            }
        }
    }
}
