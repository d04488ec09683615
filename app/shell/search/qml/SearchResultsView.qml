import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Shell

// The hits of a search grouped by nearness, each group under its title; an empty state when
// nothing matched (or the server could not be asked). A click, or Return on the row the arrow
// keys reached, opens the hit.
Item {
    id: view
    required property SearchResultsModel results

    ListView {
        id: list
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        visible: view.results.count > 0
        clip: true
        spacing: 0
        boundsBehavior: Flickable.StopAtBounds
        model: view.results
        currentIndex: view.results.currentRow
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        section.property: "section"
        section.delegate: Text {
            required property string section
            width: ListView.view.width
            topPadding: 12
            bottomPadding: 4
            text: section
            font.pixelSize: 13
            color: TKPalette.textTertiary
            Accessible.role: Accessible.Heading
            Accessible.name: section
        }
        delegate: Item {
            id: hit
            required property int index
            required property string title
            required property string detail
            required property string symbol
            required property string tileHex
            width: ListView.view.width
            implicitHeight: hitRow.implicitHeight
            SearchResultRow {
                id: hitRow
                anchors.fill: parent
                title: hit.title
                detail: hit.detail
                symbol: hit.symbol
                tileHex: hit.tileHex
                current: hit.index === view.results.currentRow
            }
            TapHandler { onTapped: view.results.activate(hit.index) }
        }
    }

    ColumnLayout {
        visible: view.results.count === 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 24
        spacing: 8
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: view.results.emptyTitle
            font.pixelSize: 16
            color: TKPalette.textSecondary
        }
        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: view.results.emptyMessage
            font.pixelSize: 13
            color: TKPalette.textTertiary
        }
    }
}
