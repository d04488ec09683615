import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// The list body at the small size: 28-point compact rows without icons or chevrons, annotating on a
// tap when the owner annotates, then the quick-add row.
Column {
    id: root
    required property ListViewModel model
    property var actionCallback: null
    property var annotateCallback: null
    property var quickAddCallback: null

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
                width: parent.width
                height: 28
                look: unit
                shown: unit.rowShown
                actionCallback: root.actionCallback

                MouseArea {
                    anchors.fill: parent
                    z: -1
                    enabled: unit.tap === ListRow.AnnotateTap
                    onClicked: root.annotateCallback(unit.item)
                }
            }
            Rectangle {
                visible: unit.separator
                x: 12
                width: parent.width - 12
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
        height: active ? 28 : 0
        sourceComponent: ListQuickAddRow { submit: root.quickAddCallback }
    }
}
