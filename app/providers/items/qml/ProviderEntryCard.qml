import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// The create and connect entries of a provider page: an icon on a tinted circle, a title over a
// subtitle, and a chevron. The create entry shows a spinner while `busy`; the connect entry has the
// provider's own symbol and a border in its colour.
AbstractButton {
    id: card
    property string tintHex
    property string symbol: "plus"
    property string title
    property string subtitle
    property bool busy: false
    property bool connect: false
    readonly property color tint: Theme.brandTint(card.tintHex, Theme.dark)

    implicitHeight: Math.max(76, texts.implicitHeight + 32)
    Accessible.name: card.title
    opacity: card.enabled ? 1 : 0.6
    background: Rectangle {
        radius: 12
        color: TKPalette.secondaryBackground
        border.width: 1
        border.color: card.connect ? Theme.withAlpha(card.tint, 0.3) : Theme.withAlpha(TKPalette.border, 0.5)
    }
    contentItem: Item {
        Rectangle {
            id: circle
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            radius: 22
            color: Theme.withAlpha(card.tint, 0.15)
            KitBusyIndicator {
                objectName: "entrySpinner"
                anchors.centerIn: parent
                width: 26
                height: 26
                running: card.busy
                visible: card.busy
            }
            SymbolIcon {
                anchors.centerIn: parent
                visible: !card.busy
                name: card.symbol
                size: 18
                color: card.tint
            }
        }
        Column {
            id: texts
            anchors.left: circle.right
            anchors.leftMargin: 16
            anchors.right: chevron.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Label {
                width: parent.width
                text: card.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 16
                font.weight: Font.Medium
                color: TKPalette.textPrimary
            }
            Label {
                width: parent.width
                text: card.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 13
                color: TKPalette.textSecondary
            }
        }
        SymbolIcon {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.right"
            size: card.connect ? 12 : 14
            color: TKPalette.textTertiary
        }
    }
}
