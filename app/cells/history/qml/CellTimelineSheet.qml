import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Cells

// The version history of a cell or of a whole scene (a CellTimelineModel): the scope row, the job
// writing the cell now, the runs with their versions, change lists and cell chips; or the version
// opened for viewing, with stepping and "Make Live".
Item {
    id: root
    required property CellTimelineModel model
    signal done()
    implicitWidth: 520
    implicitHeight: 560
    Component.onCompleted: root.model.appear()

    Rectangle {
        anchors.fill: parent
        color: TKPalette.background
    }

    SheetHeader {
        id: header
        anchors.top: parent.top
        width: parent.width
        title: root.model.title
        leadingText: qsTr("Done")
        onLeadingClicked: root.done()
    }

    // The list.
    Flickable {
        id: list
        objectName: "timelineList"
        visible: !root.model.previewOpen
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: list.width - 32
            spacing: 12

            Row {
                spacing: 8
                Layout.fillWidth: true
                Repeater {
                    model: root.model.scopeChips
                    delegate: ScopeChip {
                        required property var modelData
                        objectName: modelData.active ? "timelineScopeActive" : "timelineScopeScene"
                        title: modelData.title
                        active: modelData.active
                        onClicked: root.model.showWholeScene()
                    }
                }
            }

            // The job writing the cell now.
            Rectangle {
                visible: root.model.liveWriterText.length > 0
                Layout.fillWidth: true
                implicitHeight: writerRow.implicitHeight + 24
                radius: 12
                color: Theme.withAlpha(TKPalette.accent, 0.08)
                border.color: Theme.withAlpha(TKPalette.accent, 0.35)
                RowLayout {
                    id: writerRow
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 12
                    SymbolIcon { name: "pencil.line"; size: 14; color: TKPalette.accent }
                    Text {
                        objectName: "timelineLiveWriter"
                        Layout.fillWidth: true
                        text: root.model.liveWriterText
                        textFormat: Text.StyledText
                        wrapMode: Text.Wrap
                        font.pixelSize: 13
                        color: TKPalette.accent
                    }
                }
            }

            Text {
                objectName: "timelineError"
                visible: root.model.loadError.length > 0
                Layout.fillWidth: true
                text: root.model.loadError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: TKPalette.error
            }

            KitBusyIndicator {
                visible: root.model.isLoading
                running: visible
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 16
                implicitWidth: 28
                implicitHeight: 28
            }

            Text {
                objectName: "timelineEmpty"
                visible: root.model.emptyText.length > 0
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 16
                Layout.maximumWidth: column.width
                text: root.model.emptyText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 13
                color: TKPalette.textTertiary
            }

            Repeater {
                model: root.model.clusters
                delegate: TimelineClusterCard {
                    required property var modelData
                    Layout.fillWidth: true
                    cluster: modelData
                    sheet: root.model
                }
            }
        }
    }

    // The version opened for viewing.
    TimelinePreviewPane {
        objectName: "timelinePreview"
        visible: root.model.previewOpen
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        sheet: root.model
    }

    KitDialog {
        id: confirm
        closesOnClickBeside: true
        objectName: "timelineRestoreConfirm"
        parent: root
        anchors.centerIn: parent
        visible: root.Window.window !== null && root.model.confirmRestore
        title: qsTr("Make this version live?")
        onClosed: root.model.confirmRestore = false
        Label {
            width: Math.min(implicitWidth, 340)
            text: qsTr("Writes a new version with this content — nothing in the history is lost, and you can travel back anytime.")
            wrapMode: Text.Wrap
            color: TKPalette.textSecondary
        }
        footer: DialogButtonBox {
            Button {
                objectName: "timelineRestoreConfirmButton"
                text: qsTr("Make Live")
                onClicked: root.model.makeLive()
            }
            Button {
                text: qsTr("Cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: confirm.close()
            }
        }
    }
}
