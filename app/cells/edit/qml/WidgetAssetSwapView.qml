import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Cells

// "Edit Widget": the cell's current asset, the other assets of the scene from the same provider,
// and who owns the cell. Choosing a candidate closes the sheet, as "Done" does.
Rectangle {
    id: root
    required property WidgetEditSheetModel sheet
    signal dismissRequested()
    color: TKPalette.background
    objectName: "widgetAssetSwapView"

    component AssetRow: RowLayout {
        id: row
        required property var entry
        property bool isCurrent: false
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            radius: 6
            color: Theme.withAlpha(Theme.hexColor(row.entry.color), 0.12)
            SymbolIcon {
                anchors.centerIn: parent
                name: row.entry.icon
                size: 12
                color: Theme.hexColor(row.entry.color)
            }
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: row.entry.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 14
                font.weight: Font.Medium
                color: TKPalette.textPrimary
            }
            Text {
                visible: row.entry.typeLabel.length > 0
                text: row.entry.typeLabel
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: TKPalette.textSecondary
            }
        }
        SymbolIcon {
            visible: row.isCurrent
            name: "checkmark.circle.fill"
            size: 18
            color: TKPalette.accent
        }
    }

    component SectionTitle: Text {
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: TKPalette.textSecondary
        leftPadding: 4
    }

    SheetHeader {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: qsTr("Edit Widget")
        trailing: KitButton {
            objectName: "editWidgetDone"
            text: qsTr("Done")
            textColor: TKPalette.accent
            onClicked: root.dismissRequested()
        }
    }

    Flickable {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 8

            SectionTitle {
                visible: root.sheet.candidates.length > 0
                text: qsTr("Current")
            }
            Rectangle {
                visible: root.sheet.candidates.length > 0
                Layout.fillWidth: true
                Layout.preferredHeight: currentRow.implicitHeight + 20
                radius: 10
                color: TKPalette.surface
                AssetRow {
                    id: currentRow
                    anchors.fill: parent
                    anchors.margins: 10
                    entry: root.sheet.current
                    isCurrent: true
                    visible: root.sheet.current.id !== undefined
                }
            }
            SectionTitle {
                visible: root.sheet.candidates.length > 0
                topPadding: 8
                text: qsTr("Swap To")
            }
            Repeater {
                model: root.sheet.candidates
                delegate: AbstractButton {
                    id: candidate
                    required property var modelData
                    objectName: "swapCandidate:" + candidate.modelData.id
                    Layout.fillWidth: true
                    implicitHeight: candidateRow.implicitHeight + 20
                    Accessible.name: candidate.modelData.name
                    onClicked: root.dismissRequested()
                    background: Rectangle {
                        radius: 10
                        color: candidate.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.06) : TKPalette.surface
                        border.width: candidate.visualFocus ? 2 : 0
                        border.color: TKPalette.accentBlueAdaptive
                    }
                    contentItem: Item {
                        AssetRow {
                            id: candidateRow
                            anchors.fill: parent
                            anchors.margins: 10
                            entry: candidate.modelData
                        }
                    }
                }
            }
            AssetOwnershipSection {
                visible: root.sheet.showsOwnership
                Layout.fillWidth: true
                Layout.topMargin: 8
                sheet: root.sheet
            }
        }
    }
}
