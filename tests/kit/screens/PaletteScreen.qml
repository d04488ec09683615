import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// Every palette entry as a swatch with its name, the accent themes, and a row of symbols.
Rectangle {
    id: root
    color: TKPalette.background

    readonly property var entries: [
        ["background", TKPalette.background], ["secondaryBackground", TKPalette.secondaryBackground],
        ["surface", TKPalette.surface], ["textPrimary", TKPalette.textPrimary],
        ["textSecondary", TKPalette.textSecondary], ["textTertiary", TKPalette.textTertiary],
        ["border", TKPalette.border], ["accentBlue", TKPalette.accentBlue],
        ["accentBlueAdaptive", TKPalette.accentBlueAdaptive], ["success", TKPalette.success],
        ["error", TKPalette.error], ["warning", TKPalette.warning], ["neutral", TKPalette.neutral],
        ["failure", TKPalette.failure], ["red", TKPalette.red], ["blue", TKPalette.blue],
        ["accent", TKPalette.accent], ["accentBright", TKPalette.accentBright]
    ]
    readonly property var symbols: ["doc.text", "sparkles", "checkmark.circle.fill", "exclamationmark.triangle.fill",
        "info.circle.fill", "person.2.fill", "magnifyingglass", "paintpalette.fill", "archivebox", "link",
        "books.vertical", "cart", "checklist", "flag", "hammer", "house", "snowflake", "cube"]

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Text {
            text: "Palette"
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        GridLayout {
            columns: 6
            columnSpacing: 12
            rowSpacing: 12
            Repeater {
                model: root.entries
                delegate: ColumnLayout {
                    required property var modelData
                    spacing: 4
                    Rectangle {
                        Layout.preferredWidth: 124
                        Layout.preferredHeight: 40
                        radius: 8
                        color: modelData[1]
                        border.color: TKPalette.border
                        border.width: 1
                    }
                    Text {
                        text: modelData[0]
                        font.pixelSize: 11
                        color: TKPalette.textSecondary
                    }
                }
            }
        }
        Text {
            text: "Accent themes"
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        Row {
            spacing: 12
            Repeater {
                model: Theme.themes
                delegate: Column {
                    required property var modelData
                    spacing: 4
                    Rectangle {
                        width: 86
                        height: 32
                        radius: 16
                        color: Theme.dynamicColor(modelData.accent, Theme.dark)
                    }
                    Text {
                        width: 86
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData.name
                        font.pixelSize: 11
                        color: TKPalette.textSecondary
                    }
                }
            }
        }
        Text {
            text: "Symbols"
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        Flow {
            Layout.fillWidth: true
            spacing: 14
            Repeater {
                model: root.symbols
                delegate: SymbolIcon {
                    required property string modelData
                    name: modelData
                    size: 24
                    color: TKPalette.textSecondary
                }
            }
        }
        Item { Layout.fillHeight: true }
    }
}
