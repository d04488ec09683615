import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Providers

// The catalogue: the search bar over the scene's cells that match it ("Your Cells") and the grid of
// the providers' tiles.
Rectangle {
    id: root
    required property AssetBrowserModel browser
    property bool compact: false
    color: TKPalette.background
    readonly property real minimumColumn: root.compact ? 80 : 110
    readonly property real iconSize: root.compact ? 60 : 70

    ProviderSearchField {
        id: search
        objectName: "catalogueSearch"
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 16
        placeholder: qsTr("Search providers and cells...")
        text: root.browser.providerSearchText
        onEdited: text => root.browser.providerSearchText = text
        onCleared: root.browser.providerSearchText = ""
    }

    Flickable {
        id: scroller
        anchors.top: search.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: body.height + 32
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: body
            width: scroller.width
            topPadding: 4
            spacing: 16
            Column {
                width: parent.width
                spacing: 8
                visible: root.browser.matchingCells.length > 0
                Label {
                    x: 16
                    text: qsTr("Your Cells")
                    font.pixelSize: 13
                    color: TKPalette.textSecondary
                }
                Repeater {
                    model: root.browser.matchingCells
                    delegate: Item {
                        id: cellRow
                        required property var modelData
                        width: body.width
                        height: cellTexts.implicitHeight + 16
                        SymbolIcon {
                            id: check
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            name: "checkmark.circle.fill"
                            size: 16
                            color: TKPalette.accent
                        }
                        Column {
                            id: cellTexts
                            anchors.left: check.right
                            anchors.leftMargin: 12
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Label {
                                width: parent.width
                                text: cellRow.modelData.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 16
                                color: TKPalette.textPrimary
                            }
                            Label {
                                visible: cellRow.modelData.type.length > 0
                                text: cellRow.modelData.type
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                color: TKPalette.textTertiary
                            }
                        }
                    }
                }
                Rectangle {
                    x: 16
                    width: parent.width - 32
                    height: 1
                    color: TKPalette.border
                }
            }
            Label {
                x: 16
                width: parent.width - 32
                visible: root.browser.showsProvidersHeader
                text: qsTr("Providers")
                font.pixelSize: 13
                color: TKPalette.textSecondary
            }
            GridView {
                id: grid
                objectName: "tileGrid"
                x: 16
                width: parent.width - 32
                interactive: false
                readonly property int columns: Math.max(1, Math.floor((width + 8) / (root.minimumColumn + 8)))
                cellWidth: width / columns
                cellHeight: 108 + 8
                height: Math.ceil(count / columns) * cellHeight
                model: root.browser.tiles
                delegate: Item {
                    id: slot
                    required property string providerId
                    required property string name
                    required property string icon
                    required property string tileColor
                    required property string logoUrl
                    required property string logoBackground
                    required property bool quickAdd
                    required property bool busy
                    required property bool needsConnection
                    width: grid.cellWidth
                    height: grid.cellHeight
                    CatalogueTile {
                        anchors.fill: parent
                        anchors.leftMargin: 4
                        anchors.rightMargin: 4
                        anchors.bottomMargin: 8
                        providerId: slot.providerId
                        name: slot.name
                        symbol: slot.icon
                        tileColor: slot.tileColor
                        logoUrl: slot.logoUrl
                        logoBackground: slot.logoBackground
                        quickAdd: slot.quickAdd
                        busy: slot.busy
                        needsConnection: slot.needsConnection
                        iconSize: root.iconSize
                        onClicked: root.browser.tapTile(slot.providerId)
                    }
                }
            }
        }
    }
}
