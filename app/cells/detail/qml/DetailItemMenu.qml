import QtQuick
import QtQuick.Controls
import Tarvik.Widgets
import Tarvik.Cells

// The menu of the list item a detail sheet shows: its link ("Open in Browser", "Copy Link"; web
// pages and mail addresses only) and "Add as Cell" when the host offers it.
WidgetMenuView {
    id: root
    required property WidgetDetailSheetModel sheet
    objectName: "detailItemMenu"
    readonly property var item: root.sheet.currentItem
    readonly property bool hasLink: !!root.item && root.item.url !== null && root.item.url !== undefined
                                    && WidgetLinks.openable(root.item.url)
    readonly property bool canAdd: root.sheet.offeredCallbacks.indexOf("addItemAsAsset") >= 0
    entries: {
        const list = []
        if (root.hasLink) {
            list.push({ kind: "action", action: "openLink", title: qsTr("Open in Browser"), icon: "safari", value: root.item.url, children: [] })
            list.push({ kind: "action", action: "copyLink", title: qsTr("Copy Link"), icon: "doc.on.doc", value: root.item.url, children: [] })
        }
        if (root.item && root.canAdd) {
            if (list.length > 0)
                list.push({ kind: "separator", children: [] })
            list.push({ kind: "action", action: "addItemAsAsset", title: qsTr("Add as %1").arg(qsTr("Cell")), icon: "plus.square.on.square", value: root.item.id, children: [] })
        }
        return list
    }
    choose: function (action, value) {
        if (action === "openLink")
            Pasteboard.open(value)
        else if (action === "copyLink")
            Pasteboard.copy(value)
        else if (action === "addItemAsAsset")
            root.sheet.addItemAsAsset(value)
    }
}
