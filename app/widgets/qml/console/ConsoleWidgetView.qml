import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A console payload: one tab per session, the selected session's newest lines in a fixed-width
// font, the scene stream's live lines following the session's own.
Item {
    id: root
    property widgetPayload payload
    // From a widget renderer: the payload, followed in C++ (a set `payload` is then ignored).
    property PayloadSource payloadSource: null
    property var sceneStream: null
    property bool fullContent: false
    // The view's own state, seeded by the host.
    property int selectedSessionIndex: 0
    property bool hasUserSelectedTab: false
    property int maxVisibleLines: 7
    clip: true
    implicitWidth: 320
    implicitHeight: 160

    ConsoleWidgetModel {
        id: console
        payload: root.payload
        payloadSource: root.payloadSource
        sceneStream: root.sceneStream
        fullContent: root.fullContent
        maxVisibleLines: root.maxVisibleLines
        selectedSessionIndex: root.selectedSessionIndex
        hasUserSelectedTab: root.hasUserSelectedTab
    }

    Column {
        anchors.fill: parent
        spacing: 6

        ListView {
            id: tabs
            // A one-row tile has room for its lines only. Sizes read `shown`: `visible` also turns
            // false while the tile is hidden off screen.
            readonly property bool shown: console.tabs.length > 1 && root.height >= 72
            visible: shown
            width: parent.width
            height: shown ? 24 : 0
            orientation: ListView.Horizontal
            spacing: 4
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: console.tabs
            currentIndex: console.currentIndex
            delegate: ConsoleTab {
                required property var modelData
                required property int index
                title: modelData.title
                running: modelData.running
                selected: index === console.currentIndex
                onClicked: {
                    console.selectTab(index);
                    root.selectedSessionIndex = console.selectedSessionIndex;
                    root.hasUserSelectedTab = console.hasUserSelectedTab;
                }
            }
        }

        Rectangle {
            width: parent.width
            height: parent.height - (tabs.shown ? tabs.height + parent.spacing : 0)
            radius: 8
            color: Theme.dark ? "#141310" : "#1E1D1A"
            clip: true

            Text {
                visible: console.isEmpty || console.lines.length === 0
                anchors.centerIn: parent
                text: console.isEmpty ? qsTr("No console sessions") : qsTr("No output yet")
                color: "#8E8E90"
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }

            ListView {
                id: lines
                anchors.fill: parent
                anchors.margins: 8
                clip: true
                interactive: root.fullContent
                boundsBehavior: Flickable.StopAtBounds
                verticalLayoutDirection: ListView.BottomToTop
                model: console.lines.slice().reverse()
                delegate: Text {
                    required property var modelData
                    // In a cell the newest lines sit at the bottom: a line the top edge would cut
                    // through is left out.
                    opacity: root.fullContent || y - lines.contentY >= -0.5 ? 1 : 0
                    width: lines.width
                    text: modelData.text
                    textFormat: Text.PlainText
                    elide: root.fullContent ? Text.ElideNone : Text.ElideRight
                    wrapMode: root.fullContent ? Text.WrapAnywhere : Text.NoWrap
                    maximumLineCount: root.fullContent ? 40 : 1
                    color: modelData.isError ? "#FF7A6B" : "#E8E6E0"
                    font.family: Theme.monospaceFamily
                    font.pixelSize: 11
                }
            }
        }
    }

    component ConsoleTab: Rectangle {
        id: tab
        property string title
        property bool running: false
        property bool selected: false
        signal clicked
        width: Math.min(label.implicitWidth + (tab.running ? 26 : 16), 160)
        height: 24
        radius: 6
        color: tab.selected ? Theme.withAlpha(TKPalette.textPrimary, 0.1) : "transparent"
        border.width: focusArea.activeFocus ? 2 : 0
        border.color: TKPalette.accentBlueAdaptive
        Accessible.role: Accessible.PageTab
        Accessible.name: tab.title
        Rectangle {
            visible: tab.running
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: TKPalette.success
        }
        Text {
            id: label
            x: tab.running ? 18 : 8
            width: tab.width - x - 8
            anchors.verticalCenter: parent.verticalCenter
            text: tab.title
            elide: Text.ElideRight
            color: tab.selected ? TKPalette.textPrimary : TKPalette.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: tab.selected ? Font.DemiBold : Font.Normal
        }
        Item {
            id: focusArea
            anchors.fill: parent
            activeFocusOnTab: true
            Keys.onSpacePressed: tab.clicked()
            Keys.onReturnPressed: tab.clicked()
        }
        TapHandler { onTapped: tab.clicked() }
    }
}
