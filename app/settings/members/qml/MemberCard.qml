import QtQuick
import Tarvik.Kit
import Tarvik.Settings

// A card of member rows with dividers between them. Only the rows on screen (and a screen above and
// below) are made: the card finds the page's scroll view around it and follows its offset; every
// row's place comes from its number of lines, so the card is as tall as all its rows at once.
Rectangle {
    id: root
    required property MemberListModel members
    required property string place
    signal roleChosen(string memberId, string role)
    signal resendChosen(string memberId)
    signal removeChosen(string memberId)
    signal blockChosen(string memberId)
    signal addToWorldChosen(string memberId)
    radius: 16
    color: TKPalette.secondaryBackground
    border.width: 1
    border.color: TKPalette.border
    clip: true
    implicitHeight: rows.contentHeight

    // A row's height by its lines, measured as MemberRow lays them out.
    Text { id: titleLine; visible: false; text: "Ag"; font.pixelSize: 16 }
    Text { id: subLine; visible: false; text: "Ag"; font.pixelSize: 13 }
    function rowHeight(lines) {
        return Math.max(36, titleLine.implicitHeight + (lines - 1) * (2 + subLine.implicitHeight)) + 24;
    }

    MemberRowWindow {
        id: rows
        rows: root.members
        separator: 1
        rowHeights: [root.rowHeight(1), root.rowHeight(2), root.rowHeight(3)]
    }

    // The scroll view the card moves in; none shows every row.
    property Flickable scroller: null
    function findScroller() {
        for (let p = root.parent; p; p = p.parent) {
            if (p instanceof Flickable)
                return p;
        }
        return null;
    }
    function follow() {
        if (!root.scroller)
            root.scroller = root.findScroller();
        const s = root.scroller;
        if (!s) {
            rows.setView(0, Infinity);
            return;
        }
        // The scroller's top in the card, and a screen more on either side.
        const top = root.mapFromItem(s, 0, 0).y;
        rows.setView(top - s.height, top + 2 * s.height);
    }
    Component.onCompleted: root.follow()
    onParentChanged: {
        root.scroller = null;
        root.follow();
    }
    onYChanged: root.follow()
    onHeightChanged: root.follow()
    Connections {
        target: root.scroller
        function onContentYChanged() { root.follow() }
        function onHeightChanged() { root.follow() }
        function onContentHeightChanged() { root.follow() }
    }

    Repeater {
        model: rows
        Item {
            id: entry
            required property var model
            required property real rowY
            required property real rowHeight
            required property int sourceRow
            y: entry.rowY
            width: root.width
            height: entry.rowHeight
            Rectangle {
                visible: entry.sourceRow > 0
                width: parent.width
                height: 1
                color: TKPalette.border
            }
            MemberRow {
                y: entry.sourceRow > 0 ? 1 : 0
                width: parent.width
                height: parent.height - y
                row: entry.model
                place: root.place
                onRoleChosen: role => root.roleChosen(entry.model.memberId, role)
                onResendChosen: root.resendChosen(entry.model.memberId)
                onRemoveChosen: root.removeChosen(entry.model.memberId)
                onBlockChosen: root.blockChosen(entry.model.memberId)
                onAddToWorldChosen: root.addToWorldChosen(entry.model.memberId)
            }
        }
    }
}
