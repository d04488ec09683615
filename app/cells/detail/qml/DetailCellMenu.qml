import QtQuick
import QtQuick.Controls
import Tarvik.Cells

// The cell menu of a detail sheet: the sheet's model builds its entries and runs what is chosen.
WidgetMenuView {
    id: root
    required property WidgetDetailSheetModel sheet
    objectName: "detailCellMenu"
    entries: root.sheet.cellMenu
    choose: function (action, value) { root.sheet.chooseMenuEntry(action, value) }
}
