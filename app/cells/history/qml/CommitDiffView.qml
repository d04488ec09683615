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
    implicitHeight: body.implicitHeight
    Component.onCompleted: {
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
            BusyIndicator { running: parent.visible; implicitWidth: 16; implicitHeight: 16 }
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
        ColumnLayout {
            visible: root.diff.state === "sections"
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: 12
            spacing: 6
            Repeater {
                model: root.diff
                delegate: CommitDiffCellRow {
                    Layout.fillWidth: true
                }
            }
        }
    }
}
