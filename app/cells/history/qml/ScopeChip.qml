import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// One chip of the history's scope row: active (accent, takes no taps) or a plain outlined one.
AbstractButton {
    id: root
    property string title
    property bool active: false
    enabled: !root.active
    implicitWidth: label.implicitWidth + 24
    implicitHeight: label.implicitHeight + 6
    Accessible.name: root.title
    contentItem: Text {
        id: label
        text: root.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: root.active ? TKPalette.accent : TKPalette.textSecondary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: height / 2
        color: root.active ? Theme.withAlpha(TKPalette.accent, 0.14) : (root.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.05) : "transparent")
        border.width: 1
        border.color: root.active ? Theme.withAlpha(TKPalette.accent, 0.4) : TKPalette.border
    }
}
