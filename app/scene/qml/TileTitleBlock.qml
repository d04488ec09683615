import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// A content tile's title: the cell's icon (a person's picture, else a tinted symbol chip), its
// title and subtitle, the payload's badges and the public-link mark.
RowLayout {
    id: root
    required property var look   // the grid model's look of the cell
    property bool linkShared: false
    readonly property bool compact: root.look.subtitle !== undefined && root.look.subtitle !== null
    readonly property color tint: Theme.hexColor(root.look.tint)

    spacing: 8

    Item {
        visible: root.look.showsIcon
        Layout.preferredWidth: 24
        Layout.preferredHeight: 24

        Rectangle {
            anchors.fill: parent
            visible: root.look.avatarUrl === "" || avatar.phase !== 1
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
        CachedAsyncImage {
            id: avatar
            anchors.fill: parent
            visible: root.look.avatarUrl !== ""
            url: root.look.avatarUrl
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
        delegate: Rectangle {
            required property int index
            readonly property var modelData: root.look.badges[index]
            readonly property color badgeColor: Theme.hexColor(modelData.color)
            Layout.preferredHeight: badgeRow.implicitHeight + 4
            Layout.preferredWidth: badgeRow.implicitWidth + 12
            radius: height / 2
            color: Theme.withAlpha(badgeColor, 0.12)
            RowLayout {
                id: badgeRow
                anchors.centerIn: parent
                spacing: 2
                SymbolIcon {
                    visible: parent.parent.modelData.icon !== ""
                    name: parent.parent.modelData.icon
                    size: 10
                    color: parent.parent.badgeColor
                }
                Text {
                    text: parent.parent.modelData.text
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: parent.parent.badgeColor
                }
            }
        }
    }

    SymbolIcon {
        visible: root.linkShared
        name: "link"
        size: 11
        font.weight: Font.DemiBold
        color: TKPalette.accent
        Accessible.name: qsTr("Shared by link")
    }
}
