import QtQuick
import Tarvik.Kit

// One section of the design page: a hairline (unless first), the label and the content.
Column {
    id: root
    property string label
    property bool first: false
    default property alias content: body.data
    width: parent ? parent.width : implicitWidth
    spacing: 10
    topPadding: root.first ? 4 : 12
    bottomPadding: 6

    Item {
        visible: !root.first
        width: root.width
        height: 7
        Rectangle { width: parent.width; height: 1; color: TKPalette.border }
    }
    Text {
        text: root.label
        textFormat: Text.PlainText
        font.pixelSize: 14
        color: TKPalette.textSecondary
    }
    Column {
        id: body
        width: root.width
        spacing: 10
    }
}
