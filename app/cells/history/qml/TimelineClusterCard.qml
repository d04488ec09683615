import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Cells

// One run of the history: its header (status, title, count, time, detail) folds its versions.
Rectangle {
    id: root
    required property var cluster
    required property CellTimelineModel sheet
    implicitHeight: content.implicitHeight
    radius: 12
    color: TKPalette.secondaryBackground
    border.color: TKPalette.border
    clip: true

    ColumnLayout {
        id: content
        width: parent.width
        spacing: 0

        AbstractButton {
            id: headerButton
            objectName: "timelineCluster-" + root.cluster.id
            Layout.fillWidth: true
            implicitHeight: headerRow.implicitHeight + 32
            Accessible.name: root.cluster.title
            onClicked: root.sheet.toggleCluster(root.cluster.id)
            contentItem: Item {
                RowLayout {
                    id: headerRow
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 16
                    TimelineStatusMark { status: root.cluster.status }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Text {
                            Layout.fillWidth: true
                            text: root.cluster.title
                            textFormat: Text.PlainText
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            font.pixelSize: 16
                            color: root.cluster.status === "running" ? TKPalette.textPrimary : TKPalette.textTertiary
                        }
                        RowLayout {
                            spacing: 12
                            Layout.fillWidth: true
                            Text { text: root.cluster.countText; font.pixelSize: 13; color: TKPalette.textTertiary }
                            Text { text: "•"; font.pixelSize: 13; color: TKPalette.textTertiary }
                            Text { text: root.cluster.timeText; font.pixelSize: 13; color: TKPalette.textTertiary }
                            Text {
                                visible: root.cluster.detail !== null && root.cluster.detail !== undefined
                                text: "•"
                                font.pixelSize: 13
                                color: TKPalette.textTertiary
                            }
                            Text {
                                visible: root.cluster.detail !== null && root.cluster.detail !== undefined
                                Layout.fillWidth: true
                                text: root.cluster.detail ?? ""
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 13
                                color: TKPalette.textTertiary
                            }
                            Item { Layout.fillWidth: true }
                        }
                    }
                    SymbolIcon {
                        name: root.cluster.open ? "chevron.down" : "chevron.right"
                        size: 12
                        font.bold: true
                        color: TKPalette.textTertiary
                    }
                }
            }
            background: Rectangle {
                color: headerButton.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.03) : "transparent"
                radius: 12
            }
        }

        ColumnLayout {
            visible: root.cluster.open
            Layout.fillWidth: true
            Layout.bottomMargin: 4
            spacing: 0
            Repeater {
                model: root.cluster.open ? root.cluster.versions : []
                delegate: TimelineVersionEntry {
                    required property var modelData
                    Layout.fillWidth: true
                    version: modelData
                    sheet: root.sheet
                }
            }
        }
    }
}
