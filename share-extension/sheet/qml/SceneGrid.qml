import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Share

// The scenes of the chosen world as a grid of round tiles, or why there are none.
ScrollView {
    id: root
    required property ShareSheetModel sheet
    contentWidth: availableWidth
    clip: true
    ScrollBar.vertical.policy: root.contentHeight > root.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded

    Item {
        width: root.availableWidth
        implicitHeight: root.sheet.scenes.count > 0 ? grid.implicitHeight + 12 + 16 : placeholder.implicitHeight + 80

        Grid {
            id: grid
            visible: root.sheet.scenes.count > 0
            x: 16
            y: 12
            width: parent.width - 32
            columns: 5
            columnSpacing: 12
            rowSpacing: 16
            readonly property real cellWidth: Math.max(10, (width - 4 * columnSpacing) / 5)

            Repeater {
                model: root.sheet.scenes
                delegate: SceneTile {
                    required property string itemId
                    required property string name
                    required property string symbol
                    required property color tint
                    width: grid.cellWidth
                    sceneName: name
                    glyphName: symbol
                    tintColor: tint
                    selected: itemId === root.sheet.selectedSceneId
                    onClicked: root.sheet.selectScene(itemId)
                }
            }
        }

        ColumnLayout {
            id: placeholder
            visible: root.sheet.scenes.count === 0
            x: 16
            y: 40
            width: parent.width - 32
            spacing: 12

            KitBusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                visible: root.sheet.isLoadingFromAPI
                running: visible
            }
            SymbolIcon {
                Layout.alignment: Qt.AlignHCenter
                visible: !root.sheet.isLoadingFromAPI
                name: root.sheet.error.length > 0 ? "exclamationmark.triangle" : "folder"
                size: 28
                color: root.sheet.error.length > 0 ? TKPalette.warning : TKPalette.textSecondary
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: root.sheet.isLoadingFromAPI ? qsTr("Loading scenes...")
                    : root.sheet.error.length > 0 ? root.sheet.error
                    : qsTr("No scenes found")
                font.pixelSize: 13
                color: TKPalette.textSecondary
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                visible: !root.sheet.isLoadingFromAPI && root.sheet.error.length === 0
                text: qsTr("Open Tarvik to load your scenes")
                font.pixelSize: 11
                color: TKPalette.textTertiary
            }
        }
    }
}
