import QtQuick
import Tarvik.Widgets

// One text of a table cell, made by TableCells (which sets its text, font, colour and frame): one
// line, cut at the end, centred in its row, 8 points in from both sides.
LineText {
    elide: LineText.ElideRight
    verticalAlignment: LineText.AlignVCenter
    leftPadding: 8
    rightPadding: 8
}
