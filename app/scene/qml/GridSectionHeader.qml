import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// A section's title, upper case at the leading edge; a button that adds a cell when the page can.
Item {
    id: root
    property string title
    property bool canAdd: false
    signal addRequested()

    implicitHeight: Math.max(titleButton.implicitHeight, plain.implicitHeight)

    Text {
        id: plain
        visible: !root.canAdd
        x: 16
        width: root.width - 32
        text: root.title.toUpperCase()
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: TKPalette.textSecondary
    }

    AbstractButton {
        id: titleButton
        visible: root.canAdd
        x: 16
        width: Math.min(implicitWidth, root.width - 32)
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        Accessible.name: root.title
        onClicked: root.addRequested()
        contentItem: RowLayout {
            id: label
            spacing: 4
            Text {
                Layout.maximumWidth: root.width - 60
                text: root.title.toUpperCase()
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: TKPalette.textSecondary
            }
            SymbolIcon {
                name: "chevron.right"
                size: 11
                color: TKPalette.textTertiary
            }
        }
        background: Rectangle {
            color: "transparent"
            border.color: titleButton.visualFocus ? TKPalette.accent : "transparent"
            radius: 4
        }
    }
}
