import QtQuick

// The top-leading corner of a marked row (a list item, a table row): the grid cell around it draws
// the row's badge there, over the cell's content, while the grid is in select mode. An anchor
// without an id, or outside a grid cell, reports nothing.
Item {
    id: anchor
    property string anchorId
    property string label
    width: 0
    height: 0

    property Item host: null
    function findHost() {
        for (let p = anchor.parent; p; p = p.parent) {
            if (p.itemBadgeHost === true)
                return p
        }
        return null
    }
    function report() {
        const found = anchor.findHost()
        if (anchor.host && anchor.host !== found)
            anchor.host.dropItemBadge(anchor)
        anchor.host = found
        if (!anchor.host)
            return
        if (anchor.anchorId !== "")
            anchor.host.addItemBadge(anchor)
        else
            anchor.host.dropItemBadge(anchor)
    }
    onAnchorIdChanged: anchor.report()
    // Once the rows around it are laid out. A timer of its own goes with the anchor: a row made
    // and dropped within one scroll step never reports from a context that is gone.
    Timer {
        id: later
        interval: 0
        onTriggered: anchor.report()
    }
    Component.onCompleted: later.start()
    Component.onDestruction: if (anchor.host) anchor.host.dropItemBadge(anchor)
}
