import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// A text area that grows with its text from 6 to 24 lines and scrolls beyond, on a rounded card.
Item {
    id: root
    property alias text: area.text
    property alias placeholderText: area.placeholderText
    property alias textArea: area
    readonly property bool editing: area.activeFocus
    signal edited()
    width: parent ? parent.width : implicitWidth
    readonly property real lineHeight: fontMetrics.lineSpacing
    implicitHeight: Math.min(Math.max(area.contentHeight, 6 * root.lineHeight), 24 * root.lineHeight) + 28

    FontMetrics {
        id: fontMetrics
        font: area.font
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: TKPalette.surface
        border.width: 0.5
        border.color: Theme.withAlpha(TKPalette.border, 0.45)
    }
    ScrollView {
        id: scroll
        anchors.fill: parent
        anchors.margins: 14
        clip: true
        TextArea {
            id: area
            background: null
            padding: 0
            wrapMode: TextEdit.Wrap
            font.pixelSize: 15
            color: TKPalette.textPrimary
            placeholderTextColor: TKPalette.textTertiary
            selectByMouse: true
            Accessible.name: area.placeholderText
            onTextChanged: if (area.activeFocus) root.edited()
        }
    }
}
