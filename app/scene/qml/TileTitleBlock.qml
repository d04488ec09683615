import QtQuick
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Cells

// A content tile's title: the cell's icon (a person's picture, else a tinted symbol chip), its
// title and subtitle, the payload's badges and the public-link mark.
RowLayout {
    id: root
    required property var look   // the grid model's look of the cell
    property bool linkShared: false
    readonly property bool compact: root.look.subtitle !== undefined && root.look.subtitle !== null
    readonly property color tint: Theme.hexColor(root.look.tint)

    spacing: 8

    // The icon and the picture are made only for a cell that shows them.
    Loader {
        active: root.look.showsIcon
        visible: active
        Layout.preferredWidth: 24
        Layout.preferredHeight: 24
        sourceComponent: Item {
            Rectangle {
                anchors.fill: parent
                visible: root.look.avatarUrl === "" || !avatar.item || avatar.item.phase !== 1
                radius: root.look.avatarUrl === "" ? 6 : 12
                color: Theme.withAlpha(root.tint, 0.12)
                SymbolIcon {
                    anchors.centerIn: parent
                    name: root.look.symbol
                    size: 13
                    font.weight: Font.Medium
                    color: root.tint
                }
            }
            Loader {
                id: avatar
                anchors.fill: parent
                active: root.look.avatarUrl !== ""
                sourceComponent: CachedAsyncImage {
                    url: root.look.avatarUrl
                }
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0
        Text {
            Layout.fillWidth: true
            text: root.look.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: root.compact ? 15 : 17
            font.weight: root.compact ? Font.Medium : Font.DemiBold
            color: TKPalette.textPrimary
        }
        Text {
            visible: root.compact
            Layout.fillWidth: true
            text: root.look.subtitle ?? ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: TKPalette.textTertiary
        }
    }

    // By count, so a tile handed a cell with as many badges (most often none) keeps its delegates.
    Repeater {
        model: root.look.badges.length
        delegate: WidgetBadge {
            required property int index
            look: root.look.badges[index]
            Layout.maximumWidth: 160
        }
    }

    ShareLinkBadge {
        visible: root.linkShared
        inSharedLayer: root.look.shareLinkInSharedLayer ?? false
        label: root.look.shareLinkLabel ?? ""
    }
}
