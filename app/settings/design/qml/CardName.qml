import QtQuick
import Tarvik.Kit

Text {
    width: parent ? parent.width : implicitWidth
    textFormat: Text.PlainText
    font.pixelSize: 13
    font.weight: Font.DemiBold
    color: TKPalette.textPrimary
    elide: Text.ElideRight
}
