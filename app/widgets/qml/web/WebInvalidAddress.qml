import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// A page whose address cannot be loaded.
Rectangle {
    objectName: "webInvalidAddress"
    color: WebStyle.pageBackground

    Column {
        anchors.centerIn: parent
        width: parent.width - 16
        spacing: 8
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "exclamationmark.triangle"
            size: WidgetStyle.title3
            color: WebStyle.warning
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Invalid URL")
            font.family: WidgetStyle.family
            font.pixelSize: WidgetStyle.footnote
            font.weight: Font.Medium
            color: WebStyle.secondaryText
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
