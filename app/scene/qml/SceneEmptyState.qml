import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Scene

// The page's getting-started section: while the scene has no cells of its own, a title, up to six
// featured providers and the link to every integration; and the prompts the server suggests.
Column {
    id: root
    required property ScenePageModel page
    spacing: 24

    // Whether any of it lies in the visible part of the page: its busy indicator turns only then (a
    // turning indicator has every frame drawn again, seen or not).
    property bool onScreen: true
    // Whether it lies within a screen of the visible part. The suggestions (and their busy
    // indicator) are made only then, a screen ahead of the scroll that brings them: below a
    // scene's cells, their answer would make items nobody sees and draw the window again.
    property bool near: true
    // Only once the scene has loaded: until its first answer the page shows its loading state, and
    // a scene whose cells are still on their way is not an empty one.
    readonly property bool showsProviders: !root.page.hasRealSceneAssets && !root.page.isLoading
    readonly property bool showsSuggestions: root.page.isLoadingWelcomeSuggestions
                                             || root.page.welcomeSuggestions.length > 0

    Column {
        width: parent.width
        visible: root.showsProviders
        spacing: 24

        Column {
            width: parent.width
            spacing: 8
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Set the %1").arg(qsTr("Scene").toLowerCase())
                font.pixelSize: 28
                font.weight: Font.Bold
                color: TKPalette.textPrimary
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Connect assets to get started.")
                font.pixelSize: 16
                color: TKPalette.textTertiary
            }
        }

        Grid {
            id: providers
            visible: root.page.featuredProviders.length > 0
            x: 24
            width: parent.width - 48
            columns: 3
            columnSpacing: 12
            rowSpacing: 12
            readonly property real cellWidth: (width - 2 * columnSpacing) / 3
            Repeater {
                // Made only while shown: a hidden tile still loads its logo and fades it in, and
                // every frame of the fade is drawn.
                model: root.showsProviders ? root.page.featuredProviders.slice(0, 6) : []
                delegate: AbstractButton {
                    id: tile
                    required property var modelData
                    objectName: "featuredProvider"
                    width: providers.cellWidth
                    height: 96
                    Accessible.name: tile.modelData.name
                    onClicked: root.page.selectProvider(tile.modelData.id)
                    background: Rectangle {
                        radius: 12
                        color: TKPalette.secondaryBackground
                        border.width: tile.visualFocus ? 2 : 0
                        border.color: TKPalette.accent
                    }
                    contentItem: Column {
                        topPadding: 12
                        spacing: 8
                        Loader {
                            anchors.horizontalCenter: parent.horizontalCenter
                            sourceComponent: tile.modelData.logoUrl.length > 0 ? logo : glyph
                            Component {
                                id: logo
                                ProviderIcon {
                                    size: 44
                                    logoUrl: tile.modelData.logoUrl
                                    sfSymbol: tile.modelData.icon
                                    color: tile.modelData.color
                                    backgroundColor: tile.modelData.logoBackground.length > 0
                                                     ? Theme.hexColor(tile.modelData.logoBackground) : "white"
                                }
                            }
                            Component {
                                id: glyph
                                IconSquircle {
                                    size: 44
                                    fill: Theme.hexColor(tile.modelData.color)
                                    glyph: tile.modelData.icon
                                    glyphColor: "white"
                                    stroke: "transparent"
                                    strokeWidth: 0
                                }
                            }
                        }
                        Label {
                            width: tile.width - 16
                            anchors.horizontalCenter: parent.horizontalCenter
                            horizontalAlignment: Text.AlignHCenter
                            text: tile.modelData.name
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            color: TKPalette.textSecondary
                        }
                    }
                }
            }
        }

        AbstractButton {
            id: browse
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 8
            implicitWidth: browseRow.implicitWidth
            implicitHeight: browseRow.implicitHeight + 8
            Accessible.name: qsTr("Browse all integrations")
            onClicked: root.page.presentAssetBrowser("")
            contentItem: Row {
                id: browseRow
                spacing: 8
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Browse all integrations")
                    font.pixelSize: 16
                    font.underline: browse.visualFocus
                    color: TKPalette.accent
                }
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow.right"
                    size: 12
                    color: TKPalette.accent
                }
            }
        }
    }

    Column {
        width: parent.width
        visible: root.showsSuggestions
        topPadding: 24
        spacing: 12

        Label {
            x: 24
            width: parent.width - 48
            visible: root.page.hasNoSceneContent
            text: qsTr("Or try asking")
            font.pixelSize: 13
            color: TKPalette.textTertiary
        }
        // Made only while the suggestions load nearby: a hidden indicator would still fade its
        // turning out, a quarter second of frames nobody sees, each time the suggestions come. It
        // stops only out of sight (their answer takes it away at once), so it goes without a fade.
        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            active: root.near && root.page.isLoadingWelcomeSuggestions && root.page.welcomeSuggestions.length === 0
            visible: active
            sourceComponent: KitBusyIndicator {
                id: suggestionsLoading
                objectName: "suggestionsLoading"
                scale: 0.9
                fadesOut: false
                // Bound once made, so that it fades in as it starts turning. It turns only while it
                // can be seen: a hidden page's indicator would go on asking for frames.
                running: false
                Component.onCompleted: running = Qt.binding(() => root.onScreen && suggestionsLoading.visible)
            }
        }
        Repeater {
            model: root.near ? root.page.welcomeSuggestions : []
            delegate: Rectangle {
                id: chip
                required property var modelData
                required property int index
                x: 24
                width: root.width - 48
                height: chipRow.implicitHeight + 24
                radius: 12
                color: TKPalette.secondaryBackground
                Row {
                    id: chipRow
                    x: 16
                    width: parent.width - 32
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    AbstractButton {
                        id: use
                        width: chipRow.width - remove.width - chipRow.spacing
                        height: useRow.implicitHeight
                        Accessible.name: chip.modelData.text
                        onClicked: root.page.selectSuggestion(chip.index)
                        contentItem: Row {
                            id: useRow
                            spacing: 12
                            Label {
                                width: use.width - arrow.width - useRow.spacing
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.modelData.text
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 16
                                font.underline: use.visualFocus
                                color: TKPalette.textPrimary
                            }
                            SymbolIcon {
                                id: arrow
                                anchors.verticalCenter: parent.verticalCenter
                                name: "arrow.up.right"
                                size: 11
                                color: TKPalette.textTertiary
                            }
                        }
                    }
                    AbstractButton {
                        id: remove
                        width: 18
                        height: 18
                        anchors.verticalCenter: parent.verticalCenter
                        enabled: !chip.modelData.removing
                        Accessible.name: qsTr("Remove suggestion")
                        onClicked: root.page.removeSuggestion(chip.index)
                        contentItem: Item {
                            KitBusyIndicator {
                                anchors.centerIn: parent
                                visible: chip.modelData.removing
                                running: visible
                                width: 18
                                height: 18
                            }
                            SymbolIcon {
                                anchors.centerIn: parent
                                visible: !chip.modelData.removing
                                name: "xmark"
                                size: 10
                                color: TKPalette.textTertiary
                            }
                        }
                    }
                }
            }
        }
    }
}
