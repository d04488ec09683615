import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// Text in the widget views' font: one line, cut at the end, primary colour unless told.
Text {
    font.family: WidgetStyle.family
    font.pixelSize: WidgetStyle.footnote
    color: TKPalette.textPrimary
    elide: Text.ElideRight
    maximumLineCount: 1
    textFormat: Text.PlainText
}
