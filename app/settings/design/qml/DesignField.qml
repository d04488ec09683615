import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A framed text field; with `lines` above 1 it shows that many lines and grows to at least four.
Rectangle {
    id: root
    property string placeholder
    property string text
    property int lines: 1
    signal edited(string text)
    readonly property alias field: area
    width: parent ? parent.width : 200
    radius: 8
    color: TKPalette.secondaryBackground
    border.width: 1
    border.color: TKPalette.border
    readonly property real lineHeight: metrics.height
    implicitHeight: Math.min(Math.max(area.contentHeight, root.lineHeight * root.lines),
                             root.lineHeight * Math.max(root.lines, 4)) + 20
    FontMetrics { id: metrics; font.pixelSize: 15 }

    TextArea {
        id: area
        x: 12
        y: 10
        width: root.width - 24
        height: root.height - 20
        padding: 0
        background: null
        font.pixelSize: 15
        color: TKPalette.textPrimary
        placeholderText: root.placeholder
        placeholderTextColor: TKPalette.textTertiary
        wrapMode: root.lines > 1 ? TextEdit.Wrap : TextEdit.NoWrap
        inputMethodHints: Qt.ImhNoPredictiveText
        Accessible.name: root.placeholder
        text: root.text
        Keys.onReturnPressed: (event) => event.accepted = root.lines <= 1
        Keys.onEnterPressed: (event) => event.accepted = root.lines <= 1
        onTextChanged: if (area.text !== root.text) root.edited(area.text)
    }
}
