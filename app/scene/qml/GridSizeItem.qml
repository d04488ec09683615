import QtQuick
import QtQuick.Controls

// One size preset of a tile's menu: columns × rows, checked when the cell has that size.
MenuItem {
    id: item
    required property var owner
    required property string name
    required property int cols
    required property int rows

    text: item.name + "  " + item.cols + "\u00d7" + item.rows
    checkable: true
    checked: item.owner.size.cols === item.cols && item.owner.size.rows === item.rows
    onTriggered: item.owner.section.setSize(item.owner.assetId, item.cols, item.rows)
}
