import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A plain underlined text button.
AbstractButton {
    id: root
    property color color: TKPalette.textSecondary
    property int size: 13
    property bool underline: true
    Accessible.name: root.text
    padding: 0
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    opacity: root.enabled ? (root.down ? 0.6 : 1) : 0.4
    background: null
    contentItem: Text {
        id: label
        text: root.text
        textFormat: Text.PlainText
        font.pixelSize: root.size
        font.underline: root.underline
        color: root.color
    }
}
