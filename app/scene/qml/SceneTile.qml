import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Scene

// A cell drawn as a plain tile: its name, its anchor letter while the composer refers to it, and
// the cell's menu.
Rectangle {
    id: root
    required property ScenePageModel page
    required property string assetId
    required property string name
    property bool job: false
    property bool selectable: true

    readonly property bool anchored: root.page.anchorCount >= 0 && root.page.isAnchored(root.assetId)
    width: root.job ? 220 : 160
    height: root.job ? 64 : 96
    radius: 12
    color: TKPalette.surface
    border.width: root.anchored ? 2 : 1
    border.color: root.anchored ? TKPalette.accent : TKPalette.border
    Accessible.role: Accessible.Button
    Accessible.name: root.name

    Label {
        anchors.fill: parent
        anchors.margins: 12
        text: root.name
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        maximumLineCount: root.job ? 2 : 3
        font.pixelSize: 13
        font.weight: Font.Medium
        color: TKPalette.textPrimary
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton) {
                menu.popup();
                return;
            }
            if (root.page.isSelectMode && root.selectable)
                root.page.annotate(root.assetId);
        }
        onPressAndHold: if (root.selectable) root.page.enterSelectMode(root.assetId)
    }

    Menu {
        id: menu
        MenuItem {
            text: qsTr("Edit")
            enabled: !root.job
            onTriggered: root.page.editAsset(root.assetId)
        }
        MenuItem {
            text: qsTr("Remove from scene")
            onTriggered: root.page.removeAsset(root.assetId)
        }
        MenuItem {
            text: qsTr("Delete…")
            onTriggered: root.page.deleteAsset(root.assetId)
        }
    }
}
