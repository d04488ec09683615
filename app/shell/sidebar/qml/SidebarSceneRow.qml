import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// One scene of the sidebar: its tile, name (with the shared-outside mark), description and the
// number of scenes inside it. Archived scenes draw their tile and name dimmed.
Item {
    id: row
    property string name
    property string description
    property string iconName
    property string tint
    property int guestCount: 0
    property int scenesInside: 0
    property string insideLabel
    property bool archived: false
    implicitHeight: Math.max(28, texts.implicitHeight) + 8
    implicitWidth: 200
    Accessible.role: Accessible.ListItem
    Accessible.name: row.description.length > 0 ? row.name + ", " + row.description : row.name

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        SidebarIconTile {
            side: 28
            symbolSize: 14
            symbol: row.iconName
            archived: row.archived
            tileColor: Theme.contrastingTint(row.tint, TKPalette.textSecondary, Theme.dark)
        }
        ColumnLayout {
            id: texts
            Layout.fillWidth: true
            spacing: 2
            // The name, cut to fit, with the shared-outside mark right after it.
            Item {
                id: nameRow
                Layout.fillWidth: true
                implicitHeight: nameText.implicitHeight
                Text {
                    id: nameText
                    width: Math.min(implicitWidth, nameRow.width - (mark.visible ? mark.implicitWidth + 4 : 0))
                    text: row.name
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    color: row.archived ? TKPalette.textSecondary : TKPalette.textPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                SharedOutsideMark {
                    id: mark
                    x: nameText.width + 4
                    anchors.verticalCenter: nameText.verticalCenter
                    guestCount: row.guestCount
                }
            }
            Text {
                Layout.fillWidth: true
                visible: row.description.length > 0
                text: row.description
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: TKPalette.textSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Text {
            visible: row.scenesInside >= 1
            text: row.scenesInside
            font.pixelSize: 13
            color: TKPalette.textSecondary
            Accessible.name: row.insideLabel
        }
    }
}
