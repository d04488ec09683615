import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Jobs

// Holds the follow-up composer's place: the chips, one line of text bound to the page's input and
// a send (or stop while the agent streams) button.
Rectangle {
    id: root
    property JobPageModel page: null
    implicitHeight: column.implicitHeight + 20
    color: TKPalette.background
    Rectangle {
        width: parent.width
        height: 1
        color: TKPalette.border
    }
    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 10
        spacing: 6
        Flow {
            Layout.fillWidth: true
            visible: root.page !== null && root.page.anchors.length > 0
            spacing: 6
            Repeater {
                model: root.page ? root.page.anchors : []
                delegate: Rectangle {
                    required property var modelData
                    required property int index
                    radius: 10
                    height: 22
                    width: chip.implicitWidth + 16
                    color: Theme.withAlpha(TKPalette.accent, 0.15)
                    Text {
                        id: chip
                        anchors.centerIn: parent
                        text: modelData.label + " · " + modelData.assetId
                        font.pixelSize: 11
                        color: TKPalette.textPrimary
                    }
                    TapHandler { onTapped: root.page.removeAnchor(index) }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            TKTextField {
                id: field
                Layout.fillWidth: true
                topPadding: 9
                bottomPadding: 9
                placeholderText: root.page && root.page.createsJob ? qsTr("Ask anything…") : qsTr("Follow up…")
                text: root.page ? root.page.inputText : ""
                onTextEdited: if (root.page) root.page.inputText = text
                onAccepted: if (root.page) root.page.sendText(text)
                Accessible.name: qsTr("Follow-up message")
            }
            ChromeButton {
                symbol: root.page && root.page.isStreaming ? "stop.fill" : "arrow.up.circle.fill"
                symbolSize: 22
                tint: TKPalette.accent
                text: root.page && root.page.isStreaming ? qsTr("Stop") : qsTr("Send")
                implicitWidth: 32
                implicitHeight: 32
                onClicked: {
                    if (!root.page)
                        return
                    if (root.page.isStreaming)
                        root.page.stop()
                    else
                        root.page.sendText(field.text)
                }
            }
        }
    }
}
