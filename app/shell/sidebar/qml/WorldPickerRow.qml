import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// One world of the world switcher: its tile (in the accent when the world has no tint), name,
// guest tag and arrival dot, on the selection fill when it is the world shown.
Item {
    id: row
    property string name
    property string iconName
    property string tint
    property bool isSelected: false
    property bool archived: false
    property bool viewerIsGuest: false
    property bool hasArrival: false
    readonly property color tileColor: row.tint.length > 0
        ? Theme.contrastingTint(row.tint, TKPalette.textSecondary, Theme.dark)
        : Theme.dynamicColor(Theme.activeTheme.accent, Theme.dark)
    implicitHeight: 32 + 16
    implicitWidth: 300
    Accessible.role: Accessible.ListItem
    Accessible.name: row.name
    Accessible.selected: row.isSelected

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: row.isSelected ? TKPalette.surface : "transparent"
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 12
        SidebarIconTile {
            side: 32
            symbolSize: 15
            symbol: row.iconName
            archived: row.archived
            tileColor: row.tileColor
        }
        Text {
            Layout.maximumWidth: implicitWidth
            Layout.fillWidth: true
            text: row.name
            textFormat: Text.PlainText
            font.pixelSize: 16
            color: row.archived ? TKPalette.textTertiary : TKPalette.textPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        GuestTag { visible: row.viewerIsGuest }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
        ArrivalDot {
            visible: row.hasArrival
            Layout.rightMargin: 4
        }
    }
}
