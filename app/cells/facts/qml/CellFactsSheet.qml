import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Cells

// What a cell is (a CellFactsModel): the kind pill, the facts card, the recipe and the way to its
// version history, which opens over this sheet.
Item {
    id: root
    required property CellFactsModel model
    signal done()
    implicitWidth: 420
    implicitHeight: 360
    Component.onCompleted: root.model.load()

    // A plain text made safe to put in styled text.
    function escaped(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }
    function toneColor(tone) {
        switch (tone) {
        case "tertiary": return TKPalette.textTertiary
        case "green": return TKPalette.success
        case "brick": return TKPalette.failure
        case "orange": return TKPalette.warning
        default: return TKPalette.textPrimary
        }
    }

    Rectangle {
        anchors.fill: parent
        color: TKPalette.background
    }
    SheetHeader {
        id: header
        width: parent.width
        title: root.model.title
        leadingText: qsTr("Done")
        onLeadingClicked: root.done()
    }

    Flickable {
        id: scroller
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
            width: scroller.width - 32
            spacing: 16

            // The kind pill.
            Rectangle {
                implicitWidth: kind.implicitWidth + 24
                implicitHeight: kind.implicitHeight + 6
                radius: height / 2
                color: Theme.withAlpha(TKPalette.accent, 0.14)
                Text {
                    id: kind
                    objectName: "factsKind"
                    anchors.centerIn: parent
                    text: root.model.kindSummary
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: TKPalette.accent
                }
            }

            Rectangle {
                objectName: "factsCard"
                visible: root.model.loaded
                Layout.fillWidth: true
                implicitHeight: rows.implicitHeight
                radius: 12
                color: TKPalette.secondaryBackground
                border.color: TKPalette.border
                ColumnLayout {
                    id: rows
                    width: parent.width
                    spacing: 0
                    Repeater {
                        model: root.model.rows
                        delegate: FactRow {
                            required property var modelData
                            Layout.fillWidth: true
                            row: modelData
                            sheet: root
                        }
                    }
                }
            }

            Rectangle {
                objectName: "factsRecipe"
                visible: root.model.loaded && root.model.recipe.length > 0
                Layout.fillWidth: true
                implicitHeight: recipe.implicitHeight
                radius: 12
                color: TKPalette.secondaryBackground
                border.color: TKPalette.border
                clip: true
                ColumnLayout {
                    id: recipe
                    width: parent.width
                    spacing: 0
                    AbstractButton {
                        id: recipeHeader
                        objectName: "factsRecipeToggle"
                        Layout.fillWidth: true
                        implicitHeight: recipeRow.implicitHeight + 32
                        Accessible.name: qsTr("How it's made")
                        onClicked: root.model.toggleRecipe()
                        contentItem: Item {
                            RowLayout {
                                id: recipeRow
                                anchors.fill: parent
                                anchors.margins: 16
                                Text { text: qsTr("How it's made"); font.pixelSize: 16; color: TKPalette.textPrimary }
                                Item { Layout.fillWidth: true }
                                Text { text: root.model.recipeCount; font.pixelSize: 13; color: TKPalette.textTertiary }
                                SymbolIcon {
                                    name: root.model.showRecipe ? "chevron.down" : "chevron.right"
                                    size: 12
                                    font.bold: true
                                    color: TKPalette.textTertiary
                                }
                            }
                        }
                        background: Rectangle {
                            radius: 12
                            color: recipeHeader.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.03) : "transparent"
                        }
                    }
                    ColumnLayout {
                        visible: root.model.showRecipe
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        Layout.bottomMargin: 16
                        spacing: 8
                        Repeater {
                            model: root.model.showRecipe ? root.model.recipe : []
                            delegate: RowLayout {
                                required property int index
                                required property string modelData
                                Layout.fillWidth: true
                                spacing: 8
                                Text {
                                    Layout.alignment: Qt.AlignTop
                                    text: (index + 1) + "."
                                    font.family: Theme.monospaceFamily
                                    font.pixelSize: 12
                                    font.weight: Font.Medium
                                    color: TKPalette.textTertiary
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: modelData
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font.pixelSize: 13
                                    color: TKPalette.textPrimary
                                }
                            }
                        }
                    }
                }
            }

            Text {
                objectName: "factsError"
                visible: !root.model.loaded && root.model.loadError.length > 0
                Layout.fillWidth: true
                text: root.model.loadError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: TKPalette.error
            }
            KitBusyIndicator {
                visible: !root.model.loaded && root.model.loadError.length === 0
                running: visible
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 28
                implicitHeight: 28
            }

            AbstractButton {
                id: historyLink
                objectName: "factsVersionHistory"
                Layout.fillWidth: true
                implicitHeight: linkRow.implicitHeight + 32
                Accessible.name: qsTr("Version History")
                onClicked: root.model.openVersionHistory()
                contentItem: Item {
                    RowLayout {
                        id: linkRow
                        anchors.fill: parent
                        anchors.margins: 16
                        spacing: 8
                        SymbolIcon { name: "clock.arrow.circlepath"; size: 16; color: TKPalette.textPrimary }
                        Text { text: qsTr("Version History"); font.pixelSize: 16; color: TKPalette.textPrimary }
                        Item { Layout.fillWidth: true }
                        SymbolIcon { name: "chevron.right"; size: 12; font.bold: true; color: TKPalette.textTertiary }
                    }
                }
                background: Rectangle {
                    radius: 12
                    color: historyLink.hovered ? Qt.darker(TKPalette.secondaryBackground, 1.03) : TKPalette.secondaryBackground
                    border.color: TKPalette.border
                }
            }
        }
    }

    // The cell's version history over this sheet.
    KitSheet {
        id: history
        closesOnClickBeside: true
        parent: Overlay.overlay
        padding: 0
        width: parent ? Math.min(560, parent.width - 16) : 560
        height: parent ? Math.min(640, parent.height - 16) : 640
        readonly property bool wanted: root.Window.window !== null && root.model.showsHistory
        onWantedChanged: history.wanted ? history.open() : history.close()
        onClosed: root.model.closeVersionHistory()
        background: Rectangle { radius: 16; color: TKPalette.background; border.color: TKPalette.border }
        contentItem: Loader {
            active: history.opened
            sourceComponent: CellTimelineSheet {
                id: timeline
                model: CellSheets.makeTimelineSheet(timeline, root.model.sceneId, root.model.assetId, root.model.title)
                onDone: history.close()
            }
        }
    }

    component FactRow: Item {
        id: factRow
        property var row
        property Item sheet
        implicitHeight: rowLayout.implicitHeight + 24
        RowLayout {
            id: rowLayout
            x: 16
            y: 12
            width: parent.width - 32
            spacing: 12
            Text {
                Layout.preferredWidth: 92
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 2
                text: factRow.row.label
                font.pixelSize: 13
                color: TKPalette.textSecondary
            }
            // Texts side by side, or stacked with the quoted message.
            ColumnLayout {
                visible: factRow.row.kind !== "chips"
                Layout.fillWidth: true
                spacing: 2
                // The texts side by side in one wrapping line, each in its tone (in a Flow, texts
                // as wide as the Flow's first width of zero were laid over each other).
                Text {
                    id: texts
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    textFormat: Text.StyledText
                    text: (factRow.row.texts ?? []).map(part => "<font color=\"" + factRow.sheet.toneColor(part.tone)
                                                        + "\">" + factRow.sheet.escaped(part.text) + "</font>").join("&nbsp;&nbsp;")
                    font.pixelSize: 16
                }
                Text {
                    visible: factRow.row.message !== null && factRow.row.message !== undefined
                    Layout.fillWidth: true
                    text: factRow.row.message ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    color: TKPalette.textTertiary
                }
            }
            ColumnLayout {
                visible: factRow.row.kind === "chips"
                Layout.fillWidth: true
                spacing: 4
                Repeater {
                    model: factRow.row.kind === "chips" ? factRow.row.chipRows : []
                    // Each line of chips takes the column's width, its chips at the start and the
                    // room left after them (a line as wide as its chips was centred).
                    delegate: RowLayout {
                        required property var modelData
                        spacing: 4
                        Layout.fillWidth: true
                        Repeater {
                            model: modelData
                            delegate: Rectangle {
                                required property string modelData
                                readonly property color tint: factRow.row.tint === "orange" ? TKPalette.warning : TKPalette.accent
                                Layout.maximumWidth: (rowLayout.width - 104) / 2 - 4
                                implicitWidth: chipText.implicitWidth + 16
                                implicitHeight: chipText.implicitHeight + 4
                                radius: 6
                                color: Theme.withAlpha(tint, 0.12)
                                Text {
                                    id: chipText
                                    anchors.fill: parent
                                    anchors.leftMargin: 8
                                    anchors.rightMargin: 8
                                    verticalAlignment: Text.AlignVCenter
                                    text: parent.modelData
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.pixelSize: 13
                                    color: parent.tint
                                }
                            }
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            x: 16
            width: parent.width - 16
            height: 1
            color: TKPalette.border
        }
    }
}
