import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A scene's jobs: the JOBS header (a button with the counters' summary when the owner can show all
// jobs), then skeleton cards while loading, "No jobs yet", or the strip of cards ended by "View All".
// Callbacks left null remove what they serve: select (jobId), viewAll (), schedule (jobId).
Column {
    id: root
    property var payload
    property bool isLoading: false
    property var selectCallback: null
    property var viewAllCallback: null
    property var scheduleCallback: null
    property int maxVisible: 10
    property real cardWidth: 200
    property real cardSpacing: 8
    // The card drawn per job: it gets `modelData` (a JobsWidgetViewModel card) and its width.
    property Component card: null
    // The part of the strip in view, in its cards' coordinates (a card outside it is cut off).
    readonly property real shownLeft: stripView.contentX - strip.x
    readonly property real shownRight: shownLeft + stripView.width

    spacing: 12

    JobsWidgetViewModel {
        id: vm
        payload: root.payload
        isLoading: root.isLoading
        hasViewAll: typeof root.viewAllCallback === "function"
        maxVisible: root.maxVisible
    }

    Item {
        width: root.width
        height: header.implicitHeight
        Row {
            id: header
            x: 16
            spacing: 8
            WText {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Jobs").toUpperCase()
                font.pixelSize: 13
                color: TKPalette.textSecondary
            }
            Row {
                visible: vm.headerIsButton
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                WText {
                    text: vm.summaryText
                    font.pixelSize: 13
                    color: TKPalette.textTertiary
                }
                WText {
                    visible: vm.privateText.length > 0
                    text: qsTr("·")
                    font.pixelSize: 13
                    color: TKPalette.textTertiary
                }
                WText {
                    visible: vm.privateText.length > 0
                    text: vm.privateText
                    font.pixelSize: 13
                    font.italic: true
                    color: Theme.withAlpha(TKPalette.textTertiary, 0.7)
                }
            }
            SymbolIcon {
                visible: vm.headerIsButton
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                size: 10
                font.weight: Font.DemiBold
                color: TKPalette.textTertiary
            }
        }
        MouseArea {
            anchors.fill: header
            enabled: vm.headerIsButton
            cursorShape: Qt.PointingHandCursor
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("View all jobs")
            onClicked: root.viewAllCallback()
        }
    }

    // Heights follow the body shown, never `visible`: that also turns false while the view is hidden.
    JobsWidgetLoadingCards {
        visible: vm.body === JobsWidgetViewModel.Placeholders
        width: root.width
        height: vm.body === JobsWidgetViewModel.Placeholders ? 200 : 0
    }

    WText {
        visible: vm.body === JobsWidgetViewModel.Empty
        x: 16
        width: root.width - 32
        text: qsTr("No %1 yet").arg(qsTr("Jobs").toLowerCase())
        font.pixelSize: 13
        color: TKPalette.textTertiary
    }

    Flickable {
        id: stripView
        visible: vm.body === JobsWidgetViewModel.Strip
        width: root.width
        height: vm.body === JobsWidgetViewModel.Strip ? 200 : 0
        contentWidth: strip.width + 32
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: strip
            x: 16
            height: 200
            spacing: root.cardSpacing

            Repeater {
                model: vm.cards
                delegate: root.card ? root.card : plainCard
                // A card reports taps and its schedule action with tapped() and scheduled().
                onItemAdded: (index, item) => {
                    const id = vm.cards[index].id
                    item.width = Qt.binding(() => root.cardWidth)
                    if (item.tapped)
                        item.tapped.connect(() => {
                            if (typeof root.selectCallback === "function")
                                root.selectCallback(id)
                        })
                    if (item.scheduled)
                        item.scheduled.connect(() => {
                            if (typeof root.scheduleCallback === "function")
                                root.scheduleCallback(id)
                        })
                }
            }

            Rectangle {
                visible: vm.showsViewAllTile
                width: 100
                height: 200
                radius: 12
                color: TKPalette.secondaryBackground
                Column {
                    anchors.centerIn: parent
                    spacing: 12
                    SymbolIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "ellipsis.circle"
                        size: 24
                        font.weight: Font.Light
                        color: TKPalette.textTertiary
                    }
                    WText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("View All")
                        font.pixelSize: 13
                        color: TKPalette.textSecondary
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("View All")
                    onClicked: root.viewAllCallback()
                }
            }
        }
    }

    Component {
        id: plainCard
        JobsWidgetCard {
            canSchedule: typeof root.scheduleCallback === "function"
        }
    }
}
