import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// One line of text in the widget views' font, as WText draws it (cut at the end, primary colour
// unless told), drawn from lines laid out once for every tile: for the texts tiles take again and
// again as they are handed other cells. Texts with markup or a fitted size stay WText.
LineText {
    font.family: WidgetStyle.family
    font.pixelSize: WidgetStyle.footnote
    color: TKPalette.textPrimary
    elide: LineText.ElideRight
}
