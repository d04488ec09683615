import QtQuick
import Tarvik.Kit

Text {
    width: parent ? parent.width : implicitWidth
    textFormat: Text.PlainText
    font.pixelSize: 12
    color: TKPalette.textSecondary
    wrapMode: Text.Wrap
}
