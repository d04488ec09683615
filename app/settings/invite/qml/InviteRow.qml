import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// One person in the invite sheet's lists: a world member, a GitHub hit or a suggestion.
AbstractButton {
    id: root
    property var entry: ({})
    property string title
    property string detail
    property bool detailAccent: false
    property string initials
    property string avatarUrl
    property real size: 40
    property string relation
    property string relationSymbol
    property string trailingSymbol: "chevron.right"
    width: parent ? parent.width : implicitWidth
    height: Math.max(root.size, texts.implicitHeight) + 24
    Accessible.name: root.title
    background: Rectangle {
        radius: 12
        color: TKPalette.secondaryBackground
        border.width: 1
        border.color: TKPalette.border
    }
    contentItem: Item {
        InviteAvatar {
            id: avatar
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            size: root.size
            initials: root.initials
            avatarUrl: root.avatarUrl
            initialsColor: root.trailingSymbol === "plus.circle.fill" ? TKPalette.textPrimary : TKPalette.textSecondary
        }
        Column {
            id: texts
            anchors.left: avatar.right
            anchors.leftMargin: 16
            anchors.right: trailing.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text { width: parent.width; text: root.title; textFormat: Text.PlainText; font.pixelSize: 16; color: TKPalette.textPrimary; elide: Text.ElideRight }
            Text {
                width: parent.width
                visible: root.detail.length > 0
                text: root.detail
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: root.detailAccent ? Theme.withAlpha(TKPalette.accent, 0.8) : TKPalette.textTertiary
                elide: Text.ElideRight
            }
            Row {
                visible: root.relationSymbol.length > 0
                spacing: 4
                SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: root.relationSymbol; size: 10; color: TKPalette.textTertiary }
                Text { text: root.relation; font.pixelSize: 13; color: TKPalette.textTertiary }
            }
        }
        SymbolIcon {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: root.trailingSymbol
            size: root.trailingSymbol === "plus.circle.fill" ? 24 : 12
            color: root.trailingSymbol === "plus.circle.fill" ? TKPalette.accent : TKPalette.textTertiary
        }
    }
}
