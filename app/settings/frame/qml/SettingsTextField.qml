import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A one-line field without border or background, its text at the trailing edge, at most 240 wide.
TextField {
    id: root
    implicitWidth: 240
    width: Math.min(240, implicitWidth)
    background: null
    padding: 0
    font.pixelSize: 16
    color: TKPalette.textSecondary
    placeholderTextColor: TKPalette.textTertiary
    horizontalAlignment: TextInput.AlignRight
    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
    selectByMouse: true
    Accessible.name: root.placeholderText
}
