import QtQuick
import Panewright

// The row size: the first item's title with "+n" for the items after it, and its subtitle below.
// Draws only; reacts to nothing.
Item {
    id: root
    property panewrightList listData
    readonly property panewrightItem first: listData.item(0)
    readonly property bool empty: listData.count === 0
    readonly property string more: ListRules.moreText(listData)

    implicitWidth: 240
    implicitHeight: column.implicitHeight + 16

    Column {
        id: column
        x: 12
        y: 8
        width: root.width - 24
        spacing: 2
        Row {
            width: parent.width
            spacing: 8
            ListText {
                objectName: "rowViewTitle"
                width: parent.width - (count.visible ? count.implicitWidth + 8 : 0)
                text: root.empty ? qsTr("No items") : root.first.title
                font.pixelSize: root.empty ? ListStyle.caption : ListStyle.subheadline
                font.weight: root.empty ? Font.Normal : Font.Medium
                color: root.empty ? ListPalette.tertiaryText : ListPalette.primaryText
            }
            ListText {
                id: count
                objectName: "rowViewMore"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.more.length > 0
                text: root.more
                font.pixelSize: ListStyle.caption2
                font.weight: Font.Medium
                color: ListPalette.tertiaryText
            }
        }
        ListText {
            objectName: "rowViewSubtitle"
            width: parent.width
            visible: !root.empty && root.first.subtitle.length > 0
            text: root.first.subtitle
            color: ListPalette.secondaryText
        }
    }
}
