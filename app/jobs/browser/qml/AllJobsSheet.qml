import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Jobs

// The all-jobs sheet of one scene: the toolbar, the filter segments, the private-jobs notice, the
// grid of cards with its end-of-list marker, and the bulk bar while jobs are selected. The
// presenter gives its own card (`card`: it gets jobId and small) with the heights it draws at; the
// sheet's own simple card stands in where none is given.
Rectangle {
    id: root
    required property AllJobsSheetModel sheet
    property Component card: null
    property real cardHeight: 140
    property real smallCardHeight: 96
    signal dismissed()
    color: TKPalette.background
    implicitWidth: 520
    implicitHeight: 560
    Accessible.name: qsTr("Jobs")

    Component.onCompleted: root.sheet.shown()
    Connections {
        target: root.sheet
        function onDismissRequested() { root.dismissed() }
    }

    component TextAction: AbstractButton {
        id: action
        implicitWidth: label.implicitWidth + 8
        implicitHeight: 32
        focusPolicy: Qt.StrongFocus
        Accessible.name: action.text
        contentItem: Text {
            id: label
            text: action.text
            font.pixelSize: 14
            color: TKPalette.accent
            opacity: action.down ? 0.6 : 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: "transparent"
            radius: 6
            border.width: action.visualFocus ? 2 : 0
            border.color: TKPalette.accent
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Toolbar: first item, title or selection count, last item.
        Item {
            Layout.fillWidth: true
            implicitHeight: 48
            RowLayout {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                ChromeButton {
                    id: sizeButton
                    visible: !root.sheet.isSelecting
                    symbol: "square.grid.2x2"
                    symbolSize: 15
                    tint: TKPalette.textTertiary
                    text: qsTr("Grid Size")
                    implicitWidth: 32
                    implicitHeight: 32
                    onClicked: sizeMenu.open()
                    KitMenu {
                        id: sizeMenu
                        y: sizeButton.height
                        SymbolMenuItem {
                            text: qsTr("Small")
                            checkable: true
                            checked: root.sheet.smallGrid
                            onTriggered: root.sheet.setGridSize("small")
                        }
                        SymbolMenuItem {
                            text: qsTr("Medium")
                            checkable: true
                            checked: !root.sheet.smallGrid
                            onTriggered: root.sheet.setGridSize("medium")
                        }
                    }
                }
                TextAction {
                    visible: root.sheet.isSelecting
                    text: root.sheet.selectAllTitle
                    onClicked: root.sheet.toggleSelectAll()
                }
            }
            Text {
                anchors.centerIn: parent
                text: root.sheet.isSelecting ? root.sheet.selectionTitle : qsTr("Jobs")
                font.pixelSize: root.sheet.isSelecting ? 16 : 15
                font.weight: root.sheet.isSelecting ? Font.Medium : Font.DemiBold
                color: TKPalette.textPrimary
            }
            RowLayout {
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 16
                TextAction {
                    visible: !root.sheet.isSelecting
                    text: qsTr("Select")
                    onClicked: root.sheet.startSelecting()
                }
                TextAction {
                    visible: !root.sheet.isSelecting
                    text: qsTr("Done")
                    onClicked: root.dismissed()
                }
                TextAction {
                    visible: root.sheet.isSelecting
                    text: qsTr("Cancel")
                    onClicked: root.sheet.exitSelection()
                }
            }
        }

        // Filter segments.
        Rectangle {
            Layout.fillWidth: true
            Layout.margins: 16
            implicitHeight: 30
            radius: 8
            color: TKPalette.secondaryBackground
            border.color: TKPalette.border
            Accessible.name: qsTr("Filter")
            RowLayout {
                anchors.fill: parent
                anchors.margins: 2
                spacing: 2
                Repeater {
                    model: ["Open", "Done", "Sessions", "Archived"]
                    delegate: AbstractButton {
                        id: segment
                        required property string modelData
                        required property int index
                        readonly property bool current: root.sheet.filter === segment.modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.fillHeight: true
                        text: root.sheet.filterTitles[segment.index] ?? segment.modelData
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: segment.text
                        Accessible.checked: segment.current
                        onClicked: root.sheet.filter = segment.modelData
                        contentItem: Text {
                            text: segment.text
                            font.pixelSize: 13
                            font.weight: segment.current ? Font.DemiBold : Font.Normal
                            color: TKPalette.textPrimary
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                        }
                        background: Rectangle {
                            radius: 6
                            color: segment.current ? TKPalette.surface : "transparent"
                            border.width: segment.visualFocus ? 2 : (segment.current ? 1 : 0)
                            border.color: segment.visualFocus ? TKPalette.accent : TKPalette.border
                        }
                    }
                }
            }
        }

        // Teammates' private jobs.
        RowLayout {
            visible: root.sheet.privateNotice.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            spacing: 4
            opacity: 0.8
            SymbolIcon {
                name: "eye.slash"
                size: 10
                color: TKPalette.textTertiary
            }
            Text {
                Layout.fillWidth: true
                text: root.sheet.privateNotice
                font.pixelSize: 13
                color: TKPalette.textTertiary
                elide: Text.ElideRight
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Text {
                anchors.centerIn: parent
                visible: root.sheet.isEmpty
                text: qsTr("No jobs")
                font.pixelSize: 16
                color: TKPalette.textTertiary
            }

            GridView {
                id: grid
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                anchors.topMargin: 8
                visible: !root.sheet.isEmpty
                clip: true
                model: root.sheet.jobs
                readonly property real spacing: 8
                cellWidth: Math.max(10, width / root.sheet.columns)
                cellHeight: (root.sheet.smallGrid ? root.smallCardHeight : root.cardHeight) + spacing
                ScrollBar.vertical: ScrollBar {}
                delegate: Item {
                    id: cell
                    required property string jobId
                    required property string title
                    required property string status
                    required property bool isArchived
                    required property bool selected
                    required property string lastMessage
                    required property string runStatus
                    width: grid.cellWidth
                    height: grid.cellHeight
                    Item {
                        id: cardFrame
                        anchors.fill: parent
                        anchors.margins: grid.spacing / 2
                        opacity: (!root.sheet.isSelecting || cell.selected) ? 1 : 0.7
                        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.InOutQuad } }
                        Loader {
                            anchors.fill: parent
                            sourceComponent: root.card ?? simpleCard
                            onLoaded: {
                                if (item.jobId !== undefined) item.jobId = Qt.binding(() => cell.jobId)
                                if (item.small !== undefined) item.small = Qt.binding(() => root.sheet.smallGrid)
                            }
                        }
                        Component {
                            id: simpleCard
                            JobBrowserCard {
                                title: cell.title
                                detail: cell.lastMessage
                                done: cell.status === "done"
                                archived: cell.isArchived
                                small: root.sheet.smallGrid
                            }
                        }
                        // A mouse area, not tap handlers: the press ends here, so the scene's job
                        // card under the sheet does not take the same click and open its own menu.
                        MouseArea {
                            anchors.fill: parent
                            acceptedButtons: Qt.LeftButton | Qt.RightButton
                            onClicked: mouse => {
                                if (mouse.button !== Qt.RightButton) {
                                    root.sheet.tapCard(cell.jobId)
                                } else if (!root.sheet.isSelecting) {
                                    cardMenu.jobId = cell.jobId
                                    cardMenu.entries = root.sheet.cardMenu(cell.jobId)
                                    cardMenu.popup()
                                }
                            }
                        }
                        Rectangle {
                            visible: root.sheet.isSelecting
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            anchors.margins: 6
                            width: 24
                            height: 24
                            radius: 12
                            color: cell.selected ? TKPalette.accent : TKPalette.secondaryBackground
                            border.width: 1.5
                            border.color: cell.selected ? TKPalette.accent : Theme.withAlpha(TKPalette.textTertiary, 0.5)
                            scale: visible ? 1 : 0.01
                            Behavior on scale { NumberAnimation { duration: 150 } }
                            SymbolIcon {
                                anchors.centerIn: parent
                                visible: cell.selected
                                name: "checkmark"
                                size: 12
                                color: "white"
                            }
                        }
                    }
                }
                footer: Item {
                    width: grid.width
                    height: (root.sheet.showsEndMarker ? 44 : 0) + (root.sheet.showsBulkBar ? 70 : 0)
                    KitBusyIndicator {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 4
                        width: 32
                        height: 32
                        visible: root.sheet.showsEndMarker && root.sheet.isLoadingMore
                        running: visible
                    }
                }
                // The end-of-grid marker: reaching the end asks for the next page.
                onAtYEndChanged: if (atYEnd && root.sheet.showsEndMarker) root.sheet.loadNextPage()
                onCountChanged: if (atYEnd && contentHeight <= height && root.sheet.showsEndMarker) Qt.callLater(root.sheet.loadNextPage)
            }

            // The bulk bar.
            Rectangle {
                visible: root.sheet.showsBulkBar
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                implicitHeight: bulkRow.implicitHeight + 24
                color: Theme.withAlpha(TKPalette.surface, 0.94)
                Rectangle {
                    anchors.top: parent.top
                    width: parent.width
                    height: 1
                    color: TKPalette.border
                }
                RowLayout {
                    id: bulkRow
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    anchors.topMargin: 12
                    anchors.bottomMargin: 12
                    spacing: 16
                    Repeater {
                        model: root.sheet.bulkButtons
                        delegate: AbstractButton {
                            id: bulk
                            required property var modelData
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            implicitHeight: 40
                            text: bulk.modelData.title
                            focusPolicy: Qt.StrongFocus
                            Accessible.name: bulk.text
                            onClicked: root.sheet.bulkAction(bulk.modelData.action)
                            contentItem: Row {
                                spacing: 6
                                anchors.centerIn: parent
                                SymbolIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: bulk.modelData.symbol
                                    size: 13
                                    color: bulk.modelData.destructive ? TKPalette.error : TKPalette.textPrimary
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: bulk.text
                                    font.pixelSize: 13
                                    font.weight: Font.Medium
                                    color: bulk.modelData.destructive ? TKPalette.error : TKPalette.textPrimary
                                }
                            }
                            background: Rectangle {
                                radius: 12
                                color: bulk.modelData.destructive ? Theme.withAlpha(TKPalette.error, 0.12) : TKPalette.surface
                                border.width: bulk.visualFocus ? 2 : 0
                                border.color: TKPalette.accent
                            }
                        }
                    }
                }
            }
        }
    }

    KitMenu {
        id: cardMenu
        objectName: "allJobsCardMenu"
        property string jobId
        property var entries: []
        // Each entry of the list makes an entry and a separator, and offers the one it is: the
        // entry in its place, its separator after it.
        Instantiator {
            model: cardMenu.entries
            delegate: SymbolMenuItem {
                required property var modelData
                offered: !modelData.divider
                text: modelData.divider ? "" : modelData.title
                symbol: modelData.divider ? "" : modelData.symbol
                destructive: modelData.destructive === true
                onTriggered: root.sheet.cardAction(cardMenu.jobId, modelData.action)
            }
            onObjectAdded: (index, object) => cardMenu.insertItem(2 * index, object)
            onObjectRemoved: (index, object) => cardMenu.removeItem(object)
        }
        Instantiator {
            model: cardMenu.entries
            delegate: KitMenuSeparator {
                required property var modelData
                offered: modelData.divider === true
            }
            onObjectAdded: (index, object) => cardMenu.insertItem(2 * index + 1, object)
            onObjectRemoved: (index, object) => cardMenu.removeItem(object)
        }
    }
}
