import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// The sheet in which the user chooses the symbol of a world, a scene or an agent. The catalogue
// comes in as `icons` ([{ name, icons: [...] }], shown in its order; the presenting sheet passes
// IconCatalogue's list); names the icon font has no glyph for are left out of the grid. Every
// choice is reported at once: `iconPicked(name)` (the sheet ends), `colorChosen(hex or null)` from
// the tint picker, `tileStylePicked(style)` (the sheet stays). "Done" only ends it (`dismissed`).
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
    readonly property var rows: KitRules.pickerRows(root.drawable, root.searchText,
                                                    root.tileStyle !== null && root.tileStyle !== undefined)
    implicitWidth: 520
    implicitHeight: 560
    color: TKPalette.background

    // The catalogue is the caller's; it comes from the icon service, which loads on the first
    // picker that appears and publishes to the presenting sheet.
    onVisibleChanged: if (visible) IconCatalogue.load()
    Component.onCompleted: if (visible) IconCatalogue.load()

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
            KitToolTip {
                visible: parent.hovered
                text: qsTr("Choose color")
                delay: 0
            }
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

    // One grid row of symbol tiles: five flexible columns, 12 apart.
    component SymbolRow: Row {
        id: symbolRow
        property var names: []
        readonly property real column: (width - 4 * 12) / 5
        spacing: 12
        height: 56
        Repeater {
            model: symbolRow.names
            delegate: AbstractButton {
                id: tile
                required property string modelData
                readonly property bool selected: modelData === root.selectedIcon
                objectName: "iconPickerTile"
                width: symbolRow.column
                height: 56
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

    // The tile-style cards, one per style.
    component TileStyles: Column {
        spacing: 12
        Text { text: qsTr("Tile Style"); font.pixelSize: 13; color: TKPalette.textSecondary }
        RowLayout {
            width: parent.width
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

    // Rows are made only as they scroll into view: a catalogue of thousands of symbols opens at
    // once.
    ListView {
        id: list
        objectName: "iconPickerList"
        anchors.top: search.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.rows
        footer: Item { width: 1; height: 24 }
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        delegate: Item {
            id: row
            required property var modelData
            required property int index
            // Space above the row: 24 between sections, 12 between a title and its rows of tiles.
            readonly property real gap: modelData.kind === "tiles" ? 12
                                        : modelData.kind === "noResults" ? 48
                                        : index === 0 ? 0 : 24
            width: ListView.view.width
            height: gap + body.height
            Loader {
                id: body
                x: 16
                y: row.gap
                width: row.width - 32
                sourceComponent: row.modelData.kind === "tiles" ? tilesRow
                               : row.modelData.kind === "tileStyle" ? stylesRow
                               : row.modelData.kind === "noResults" ? nothingRow : titleRow
            }
            Component {
                id: tilesRow
                SymbolRow { names: row.modelData.names }
            }
            Component {
                id: stylesRow
                TileStyles {}
            }
            Component {
                id: titleRow
                Text {
                    text: row.modelData.kind === "count" ? qsTr("%1 results").arg(row.modelData.count)
                                                         : row.modelData.text
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: TKPalette.textSecondary
                }
            }
            Component {
                id: nothingRow
                Column {
                    spacing: 16
                    SymbolIcon { width: parent.width; name: "magnifyingglass"; size: 40; color: TKPalette.textTertiary }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTr("No symbols found")
                        font.pixelSize: 16
                        color: TKPalette.textSecondary
                    }
                }
            }
        }
    }

    KitSheet {
        id: tintPopup
        closesOnClickBeside: true
        parent: root
        anchors.centerIn: parent
        width: root.width
        height: root.height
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
