import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// One tile of the catalogue: a quick-add tile (a rounded square in the provider's colour, with a
// spinner while its action runs) or a provider tile (its logo or rounded square, faded with an
// orange badge while it still needs an account).
AbstractButton {
    id: tile
    property string providerId
    property string name
    property string symbol
    property string tileColor
    property string logoUrl
    property string logoBackground
    property bool quickAdd: false
    property bool busy: false
    property bool needsConnection: false
    property real iconSize: 60

    objectName: "tile_" + tile.providerId
    Accessible.name: tile.name
    enabled: !(tile.quickAdd && tile.busy)
    implicitHeight: 108
    opacity: !tile.quickAdd && tile.needsConnection ? 0.75 : 1
    background: null
    contentItem: Item {
        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 4
            width: parent.width - 8
            spacing: 5
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: tile.iconSize
                height: tile.iconSize
                ProviderIcon {
                    anchors.fill: parent
                    visible: !tile.quickAdd && tile.logoUrl.length > 0
                    logoUrl: tile.logoUrl.length > 0 ? tile.logoUrl : null
                    sfSymbol: tile.symbol
                    color: tile.tileColor
                    size: tile.iconSize
                    backgroundColor: tile.logoBackground.length > 0 ? Theme.hexColor(tile.logoBackground) : "white"
                }
                IconSquircle {
                    anchors.fill: parent
                    visible: tile.quickAdd || tile.logoUrl.length === 0
                    size: tile.iconSize
                    fill: Theme.hexColor(tile.tileColor)
                    glyph: tile.symbol
                    glyphColor: "white"
                    stroke: "transparent"
                    strokeWidth: 0
                }
                KitBusyIndicator {
                    objectName: "tileSpinner"
                    anchors.centerIn: parent
                    width: tile.iconSize * 0.5
                    height: tile.iconSize * 0.5
                    running: tile.quickAdd && tile.busy
                    visible: running
                    color: "white"
                }
                Rectangle {
                    objectName: "tileBadge"
                    visible: !tile.quickAdd && tile.needsConnection
                    width: 10
                    height: 10
                    radius: 5
                    x: parent.width - width / 2 + 3 - 5
                    y: -3
                    color: TKPalette.warning
                    border.width: 1.5
                    border.color: TKPalette.background
                }
            }
            Label {
                width: parent.width
                height: 28
                text: tile.name
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignTop
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 11
                font.weight: Font.Medium
                color: TKPalette.textPrimary
            }
        }
    }
}
