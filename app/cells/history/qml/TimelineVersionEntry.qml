import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Cells

// One version of an open run: its row (opens it in a cell's history), the changes toggle and list
// of a scene commit, and the chips of the cells it changed.
Item {
    id: root
    required property var version
    required property CellTimelineModel sheet
    implicitHeight: entry.implicitHeight + 8

    // The previewed version's marker.
    Rectangle {
        visible: root.version.previewed
        anchors.fill: parent
        color: Theme.withAlpha(TKPalette.warning, 0.07)
        Rectangle {
            x: 21
            width: 2
            height: parent.height
            color: TKPalette.warning
        }
    }

    ColumnLayout {
        id: entry
        x: 34
        y: 4
        width: root.width - 34 - 16
        spacing: 2

        AbstractButton {
            id: row
            objectName: "timelineVersion-" + root.version.ref
            Layout.fillWidth: true
            enabled: root.version.hasContent
            opacity: root.version.hasContent ? 1 : 0.5
            implicitHeight: rowContent.implicitHeight + 4
            Accessible.name: root.version.message
            onClicked: root.sheet.openVersion(root.version.ref)
            contentItem: Item {
                RowLayout {
                    id: rowContent
                    anchors.fill: parent
                    spacing: 12
                    Rectangle {
                        width: 7
                        height: 7
                        radius: 3.5
                        color: root.version.previewed ? TKPalette.warning
                               : root.version.hasContent ? TKPalette.accent : Theme.withAlpha(TKPalette.textTertiary, 0.4)
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 1
                        RowLayout {
                            spacing: 8
                            Layout.fillWidth: true
                            Text {
                                Layout.fillWidth: true
                                text: root.version.message
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.pixelSize: 13
                                color: TKPalette.textPrimary
                            }
                            Text {
                                visible: root.version.previewed
                                text: qsTr("◉ previewing")
                                font.pixelSize: 13
                                color: TKPalette.warning
                            }
                        }
                        Text {
                            text: root.version.timeText
                            font.pixelSize: 13
                            color: TKPalette.textTertiary
                        }
                    }
                    SymbolIcon {
                        visible: root.version.hasContent
                        name: "eye"
                        size: 12
                        color: root.version.previewed ? TKPalette.warning : TKPalette.textTertiary
                    }
                }
            }
        }

        AbstractButton {
            id: toggle
            objectName: "timelineChanges-" + root.version.ref
            visible: root.version.showsChanges
            Layout.leftMargin: 15
            implicitWidth: toggleRow.implicitWidth
            implicitHeight: toggleRow.implicitHeight + 4
            Accessible.name: root.version.changesOpen ? qsTr("Hide changes") : qsTr("What changed")
            onClicked: root.sheet.toggleDiff(root.version.commit)
            contentItem: Item {
                RowLayout {
                    id: toggleRow
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    SymbolIcon {
                        name: root.version.changesOpen ? "chevron.down" : "chevron.right"
                        size: 10
                        font.bold: true
                        color: TKPalette.textTertiary
                    }
                    Text {
                        text: root.version.changesOpen ? qsTr("Hide changes") : qsTr("What changed")
                        font.pixelSize: 13
                        color: toggle.hovered ? TKPalette.textSecondary : TKPalette.textTertiary
                    }
                }
            }
        }

        Loader {
            active: root.version.showsChanges && root.version.changesOpen
            visible: active
            Layout.fillWidth: true
            Layout.leftMargin: 15
            sourceComponent: CommitDiffView {
                sceneId: root.sheet.sceneId
                commitHash: root.version.commit
            }
        }

        TimelineChipRow {
            visible: root.version.chips.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: 15
            items: root.version.chips
            more: root.version.more
            onTapped: function (id, name) { root.sheet.scopeToCell(id, name) }
        }
    }
}
