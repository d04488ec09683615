import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// The sheet in which the user chooses the symbol of a world, a scene or an agent. The catalogue
// comes in as `icons` ([{ name, icons: [...] }], shown in its order); names the icon font has no
// glyph for are left out of the grid. Every choice is reported at once: `iconPicked(name)` (the
// sheet ends), `colorChosen(hex or null)` from the tint picker, `tileStylePicked(style)` (the sheet
// stays). "Done" only ends it (`dismissed`).
Rectangle {
    id: root
    property string selectedIcon
    property var selectedColor: null
    property var icons: []
    // null for no tile-style section, else 0 mono dark, 1 paper, 2 hairline.
    property var tileStyle: null
    property string searchText
    signal iconPicked(string name)
    signal colorChosen(var hex)
    signal tileStylePicked(int style)
    signal dismissed()

    readonly property color currentColor: root.selectedColor !== null && root.selectedColor !== undefined
                                          ? Theme.hexColor(root.selectedColor) : TKPalette.accent
    readonly property color accentColor: TKPalette.accent
    readonly property var drawable: root.icons.map(c => ({ name: c.name, icons: c.icons.filter(n => Symbols.known(n)) }))
                                              .filter(c => c.icons.length > 0)
    readonly property var results: KitRules.searchResults(root.drawable, root.searchText)
    implicitWidth: 520
    implicitHeight: 560
    color: TKPalette.background

    SheetHeader {
        id: header
        width: parent.width
        title: qsTr("Choose Icon")
        leadingText: qsTr("Done")
        onLeadingClicked: root.dismissed()
        trailing: ChromeButton {
            symbol: "paintpalette.fill"
            symbolSize: 17
            tint: root.currentColor
            text: qsTr("Choose color")
            implicitWidth: 36
            implicitHeight: 36
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Choose color")
            onClicked: tintPopup.open()
        }
    }

    Rectangle {
        id: search
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        height: 44
        radius: 12
        color: TKPalette.surface
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 12
            SymbolIcon { name: "magnifyingglass"; size: 16; color: TKPalette.textTertiary }
            TextField {
                id: field
                Layout.fillWidth: true
                text: root.searchText
                onTextEdited: root.searchText = text
                placeholderText: qsTr("Search symbols...")
                placeholderTextColor: TKPalette.textTertiary
                color: TKPalette.textPrimary
                font.pixelSize: 13
                background: null
                leftPadding: 0
                rightPadding: 0
                Accessible.name: qsTr("Search symbols...")
            }
            ChromeButton {
                visible: root.searchText.length > 0
                symbol: "xmark.circle.fill"
                tint: TKPalette.textTertiary
                implicitWidth: 24
                implicitHeight: 24
                text: qsTr("Clear search")
                onClicked: root.searchText = ""
            }
        }
    }

    component SymbolGrid: GridLayout {
        id: grid
        property var names: []
        columns: 5
        columnSpacing: 12
        rowSpacing: 12
        Repeater {
            model: grid.names
            delegate: AbstractButton {
                id: tile
                required property string modelData
                readonly property bool selected: modelData === root.selectedIcon
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                focusPolicy: Qt.StrongFocus
                Accessible.name: modelData
                onClicked: { root.iconPicked(modelData); root.dismissed() }
                background: null
                contentItem: Item {
                    Rectangle {
                        anchors.centerIn: parent
                        width: 56
                        height: 56
                        radius: 12
                        color: tile.selected ? Theme.withAlpha(root.accentColor, 0.15) : TKPalette.surface
                        border.width: tile.selected || tile.visualFocus ? 2 : 1
                        border.color: tile.selected ? root.accentColor
                                    : tile.visualFocus ? TKPalette.accentBlueAdaptive : Theme.withAlpha(TKPalette.border, 0.6)
                    }
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: tile.modelData
                        size: 22
                        color: tile.selected ? root.accentColor : TKPalette.textSecondary
                    }
                }
            }
        }
    }

    ScrollView {
        anchors.top: search.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: 24

            // Tile style
            ColumnLayout {
                visible: root.searchText.length === 0 && root.tileStyle !== null && root.tileStyle !== undefined
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.fillWidth: true
                spacing: 12
                Text { text: qsTr("Tile Style"); font.pixelSize: 13; color: TKPalette.textSecondary }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    Repeater {
                        model: [0, 1, 2]
                        delegate: AbstractButton {
                            id: card
                            required property int modelData
                            readonly property bool selected: root.tileStyle === modelData
                            readonly property var shadow: KitRules.tileShadow(modelData)
                            Layout.fillWidth: true
                            Layout.preferredHeight: 98
                            focusPolicy: Qt.StrongFocus
                            Accessible.name: KitRules.tileStyleCaption(modelData)
                            onClicked: root.tileStylePicked(modelData)
                            background: Rectangle {
                                radius: 12
                                color: TKPalette.surface
                                border.width: card.selected ? 1.5 : 1
                                border.color: card.selected ? TKPalette.textPrimary : Theme.withAlpha(TKPalette.border, 0.6)
                            }
                            contentItem: Column {
                                topPadding: 12
                                spacing: 8
                                IconSquircle {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    size: 46
                                    fill: KitRules.tileFill(card.modelData)
                                    glyph: root.selectedIcon
                                    glyphColor: root.currentColor
                                    stroke: KitRules.tileStroke(card.modelData)
                                    shadowColor: card.shadow.color
                                    shadowRadius: card.shadow.radius
                                    shadowOffset: card.shadow.offsetY
                                }
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: KitRules.tileStyleCaption(card.modelData)
                                    font.pixelSize: 12
                                    font.weight: card.selected ? Font.DemiBold : Font.Normal
                                    color: card.selected ? TKPalette.textPrimary : TKPalette.textSecondary
                                }
                            }
                        }
                    }
                }
            }

            // Search results
            ColumnLayout {
                visible: root.searchText.length > 0 && root.results.length > 0
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.fillWidth: true
                spacing: 12
                Text { text: qsTr("%1 results").arg(root.results.length); font.pixelSize: 13; color: TKPalette.textSecondary }
                SymbolGrid { Layout.fillWidth: true; names: root.searchText.length > 0 ? root.results : [] }
            }

            // Nothing found
            ColumnLayout {
                visible: root.searchText.length > 0 && root.results.length === 0
                Layout.fillWidth: true
                Layout.topMargin: 48
                spacing: 16
                SymbolIcon { Layout.fillWidth: true; name: "magnifyingglass"; size: 40; color: TKPalette.textTertiary }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("No symbols found")
                    font.pixelSize: 16
                    color: TKPalette.textSecondary
                }
            }

            // The catalogue
            Repeater {
                model: root.searchText.length === 0 ? root.drawable : []
                delegate: ColumnLayout {
                    required property var modelData
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.fillWidth: true
                    spacing: 12
                    Text { text: modelData.name; textFormat: Text.PlainText; font.pixelSize: 13; color: TKPalette.textSecondary }
                    SymbolGrid { Layout.fillWidth: true; names: modelData.icons }
                }
            }
            Item { Layout.preferredHeight: 24 }
        }
    }

    Popup {
        id: tintPopup
        parent: root
        anchors.centerIn: parent
        width: root.width
        height: root.height
        modal: true
        padding: 0
        background: null
        contentItem: TintPicker {
            selectedColor: root.selectedColor
            iconName: root.selectedIcon
            onChosen: hex => root.colorChosen(hex)
            onDismissed: tintPopup.close()
        }
    }
}
