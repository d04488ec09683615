import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Cells

// What one commit of a scene changed, loaded each time it is shown: changed cells (with at most
// three field changes), then added, then removed ones.
Item {
    id: root
    property string sceneId
    property string commitHash
    readonly property CommitDiffModel diff: CellSheets.makeCommitDiff(root)
    // The scroll view the changes are shown in (the nearest one around the view when not set): only
    // the rows inside its visible part are made.
    property Item viewport: null
    // The part of the rows inside the viewport, in the rows' own coordinates. Its bottom is not held
    // to the rows' height, which is only an estimate until the rows near the end are made.
    property real sliceTop: 0
    property real sliceBottom: 0
    implicitHeight: body.implicitHeight

    function findViewport() {
        for (let p = root.parent; p; p = p.parent) {
            if (p.contentItem !== undefined && p.contentY !== undefined && p.contentHeight !== undefined)
                return p
        }
        return null
    }
    function updateSlice() {
        const full = holder.height
        if (!root.viewport || !root.viewport.contentItem) {
            // Outside a scroll view every row is made.
            root.sliceTop = 0
            root.sliceBottom = Math.max(full, 100000)
            return
        }
        const at = holder.mapToItem(root.viewport.contentItem, 0, 0).y
        const top = root.viewport.contentY - at
        root.sliceTop = Math.max(0, Math.min(full, top))
        root.sliceBottom = Math.max(root.sliceTop, top + root.viewport.height)
    }
    Connections {
        target: root.viewport
        function onContentYChanged() { root.updateSlice() }
        function onContentHeightChanged() { root.updateSlice() }
        function onHeightChanged() { root.updateSlice() }
    }
    Component.onCompleted: {
        if (!root.viewport)
            root.viewport = root.findViewport()
        root.updateSlice()
        root.diff.setCommit(root.sceneId, root.commitHash)
        root.diff.load()
    }

    ColumnLayout {
        id: body
        width: parent.width
        spacing: 6

        RowLayout {
            visible: root.diff.state === "loading"
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            spacing: 8
            KitBusyIndicator { running: parent.visible; implicitWidth: 16; implicitHeight: 16 }
            Text { text: qsTr("Loading changes..."); font.pixelSize: 12; color: TKPalette.textSecondary }
        }
        Text {
            objectName: "diffEmpty"
            visible: root.diff.state === "empty"
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            text: qsTr("No ") + qsTr("Cell").toLowerCase() + qsTr(" changes in this commit")
            font.pixelSize: 12
            color: TKPalette.textTertiary
        }
        // The rows take their full height in the column, but only those inside the viewport are
        // made: the list shows just that slice of itself.
        Item {
            id: holder
            visible: root.diff.state === "sections"
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: 12
            Layout.preferredHeight: rows.contentHeight
            onHeightChanged: root.updateSlice()
            onWidthChanged: root.updateSlice()
            onYChanged: root.updateSlice()
            onVisibleChanged: Qt.callLater(root.updateSlice)
            ListView {
                id: rows
                objectName: "diffRows"
                width: parent.width
                y: root.sliceTop
                height: root.sliceBottom - root.sliceTop
                contentY: rows.originY + root.sliceTop
                interactive: false
                spacing: 6
                model: root.diff
                delegate: CommitDiffCellRow {
                    width: ListView.view.width
                }
            }
        }
    }
}
