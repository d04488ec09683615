import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A menu item that shows its key binding at the trailing edge.
MenuItem {
    id: item
    property string keys
    Accessible.name: text
    contentItem: Item {
        implicitHeight: label.implicitHeight
        implicitWidth: label.implicitWidth + keyText.implicitWidth + 32
        Text {
            id: label
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            font: item.font
            color: TKPalette.textPrimary
        }
        Text {
            id: keyText
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: item.keys
            font.pixelSize: item.font.pixelSize - 1
            color: TKPalette.textTertiary
        }
    }
}
