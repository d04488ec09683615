import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// The low-emphasis button of row controls: text in the theme's accent, no background; a disabled
// one keeps its colour and only stops responding.
AbstractButton {
    id: root
    Accessible.name: root.text
    padding: 6
    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 12
    contentItem: Text {
        id: label
        text: root.text
        textFormat: Text.PlainText
        font.pixelSize: 14
        font.weight: Font.Medium
        color: root.down ? TKPalette.textPrimary : TKPalette.accent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: null
}
