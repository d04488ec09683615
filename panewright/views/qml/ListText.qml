import QtQuick
import Panewright

// One line of list text in the module's font, cut at the end.
Text {
    font.family: ListStyle.family
    font.pixelSize: ListStyle.caption
    color: ListPalette.primaryText
    elide: Text.ElideRight
    maximumLineCount: 1
    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
}
