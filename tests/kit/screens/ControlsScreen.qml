import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// The kit's small views: text field, buttons, chrome, stripes, provider icons and icon chips.
Rectangle {
    id: root
    color: TKPalette.background

    component Heading: Text {
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: TKPalette.textPrimary
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 14

        Heading { text: "Text field and buttons" }
        RowLayout {
            spacing: 12
            TKTextField { Layout.preferredWidth: 280; placeholderText: "Scene name" }
            TKTextField { Layout.preferredWidth: 220; text: "Quarterly planning" }
            KitButton { text: "Cancel" }
            KitButton { text: "Save"; prominent: true }
            KitButton { text: "Open"; prominent: true; small: true }
        }

        Heading { text: "Chrome" }
        RowLayout {
            spacing: 16
            Rectangle {
                Layout.preferredWidth: 260
                Layout.preferredHeight: 64
                radius: 14
                color: TKPalette.secondaryBackground
                border.color: TKPalette.border
                clip: true
                DiagonalStripes { anchors.fill: parent; spacing: 8; lineOpacity: 0.12 }
                Row {
                    anchors.centerIn: parent
                    ChromeCircle { ChromeButton { anchors.fill: parent; symbol: "xmark"; text: "Close" } }
                    ChromeCircle { ChromeButton { anchors.fill: parent; symbol: "square.and.arrow.up"; text: "Share" } }
                }
            }
            ChromeCluster {
                ChromeButton { symbol: "arrow.up.left.and.arrow.down.right"; text: "Expand" }
                ChromeButton { symbol: "doc.on.doc"; text: "Copy" }
                ChromeButton { symbol: "ellipsis"; text: "More" }
            }
        }

        Heading { text: "Provider icons" }
        RowLayout {
            spacing: 16
            ProviderIcon { sfSymbol: "calendar"; color: "4285F4"; size: 36 }
            ProviderIcon { sfSymbol: "folder.fill"; color: "F0A500"; size: 36 }
            ProviderIcon { sfSymbol: "cloud.fill"; color: "00BCD4"; size: 36; logoUrl: "https://fixture.example/logo.png" }
            ProviderIcon { sfSymbol: "server.rack"; color: "9B59B6"; size: 36; logoUrl: "https://fixture.example/missing.png" }
        }

        Heading { text: "Icon chips: mono, paper, hairline" }
        Repeater {
            model: [0, 1, 2]
            delegate: RowLayout {
                required property int modelData
                spacing: 18
                AppIconChip { tileStyle: modelData; icon: "doc.text"; assetColor: "3FB950" }
                AppIconChip { tileStyle: modelData; icon: "cart"; assetColor: "#1A1A1A" }
                AppIconChip { tileStyle: modelData; icon: "person.fill"; assetType: "acme/member"; assetColor: "4285F4" }
                AppIconChip { tileStyle: modelData; icon: "server.rack"; assetType: "aws/account"; statusState: "Healthy" }
                AppIconChip { tileStyle: modelData; icon: "server.rack"; assetType: "aws/account"; statusState: "down"; assetColor: "EA4335" }
                AppIconChip { tileStyle: modelData; icon: "cloud.fill"; assetColor: "00BCD4"; fields: ({ logo_url: "https://fixture.example/logo.png" }) }
                AppIconChip { tileStyle: modelData; icon: "no.such.glyph" }
            }
        }
        Item { Layout.fillHeight: true }
    }
}
