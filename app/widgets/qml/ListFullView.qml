import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// The list body from the medium size up: 48-point rows that annotate or open their item on a tap,
// each with its menu, separators, "No items" for an empty list and the quick-add row.
Column {
    id: root
    required property ListViewModel model
    property var selectCallback: null
    property var actionCallback: null
    property var annotateCallback: null
    property var quickAddCallback: null
    property var addItemCallback: null

    WText {
        visible: root.model.showsEmpty
        width: root.width
        topPadding: 16
        bottomPadding: 16
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("No items")
        font.pixelSize: WidgetStyle.caption
        color: TKPalette.textTertiary
    }

    Repeater {
        visible: false // draws nothing; its delegates are its parent's children
        model: WidgetRows { valuesOf: root.model; valuesProperty: "rows"; members: root.model.rowMembers; keepsSpares: true }
        ListRowMembers {
            id: unit
            visible: rowShown
            width: root.width

            ListItemRow {
                id: row
                width: parent.width
                height: unit.rowHeight
                look: unit
                shown: unit.rowShown
                actionCallback: root.actionCallback
                selectCallback: root.selectCallback

                MouseArea {
                    anchors.fill: parent
                    z: -1
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    cursorShape: unit.tap !== ListRow.NoTap ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: mouse => {
                        if (mouse.button === Qt.RightButton) {
                            unit.openMenu()
                            return
                        }
                        const item = unit.item
                        if (unit.tap === ListRow.AnnotateTap)
                            root.annotateCallback(item)
                        else if (unit.tap === ListRow.SelectTap && typeof root.selectCallback === "function")
                            root.selectCallback(item)
                    }
                }
            }
            // The row's menu (its link, View Detail, Add as Cell, the item's actions) is made on
            // the first right click that has entries for it: made with every row, it was built
            // and re-read on every list the tile is handed for rows never asked for one.
            property ListRowMenu menu: null
            function openMenu() {
                const look = unit
                const hasEntries = look.url.length > 0 || look.viewDetail
                                   || typeof root.addItemCallback === "function" || look.actions.length > 0
                if (!hasEntries)
                    return
                if (!unit.menu)
                    unit.menu = rowMenu.createObject(row)
                unit.menu.popup()
            }
            Component {
                id: rowMenu
                ListRowMenu {
                    look: unit
                    selectCallback: root.selectCallback
                    actionCallback: root.actionCallback
                    addItemCallback: root.addItemCallback
                }
            }
            Rectangle {
                visible: unit.separator
                x: unit.separatorInset
                width: parent.width - x
                height: 0.5
                color: Theme.withAlpha(TKPalette.border, 0.5)
            }
        }
    }

    Rectangle {
        visible: root.model.quickAddSeparator
        x: 12
        width: root.width - 12
        height: 0.5
        color: Theme.withAlpha(TKPalette.border, 0.5)
    }
    Loader {
        active: root.model.showsQuickAdd
        visible: active
        width: root.width
        height: active ? 48 : 0
        sourceComponent: ListQuickAddRow { submit: root.quickAddCallback }
    }
}
