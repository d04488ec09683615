import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A tooltip in the app's appearance, over the item it is declared in: the Basic style's own (and
// the attached ToolTip's shared one) is a light box whatever the appearance.
//
//   AbstractButton { id: pin; KitToolTip { visible: pin.hovered; text: qsTr("Pin") } }
ToolTip {
    id: tip
    delay: 600
    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: TKPalette.textPrimary
    }
    background: Rectangle {
        radius: 6
        color: TKPalette.surface
        border.color: TKPalette.border
    }
}
