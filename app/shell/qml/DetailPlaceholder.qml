import QtQuick
import Tarvik.Kit
import Tarvik.Shell

// Stands in the detail column for the selected scene until the scene page is built.
Rectangle {
    id: placeholder
    property string sceneId: Shell.main.selectedSceneId
    readonly property string sceneName: placeholder.sceneId === Shell.main.selectedSceneId ? Shell.main.selectedSceneName : ""
    color: TKPalette.background
    Accessible.name: placeholder.sceneName
    Column {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 8
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "square.grid.2x2"
            size: 40
            color: TKPalette.textTertiary
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: placeholder.sceneName.length > 0 ? placeholder.sceneName : placeholder.sceneId
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textSecondary
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("The scene page is not part of this build yet.")
            font.pixelSize: 13
            color: TKPalette.textTertiary
        }
    }
}
