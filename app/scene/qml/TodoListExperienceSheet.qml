import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Scene

// A to-do list in full, drawn and edited by its experience page, with the editable cell's toolbar
// menu (its place stays empty until that menu is built) and a close button in the top trailing
// corner. Leaving it saves an edit the page is still waiting to send.
Rectangle {
    id: root
    property widgetAsset asset
    property string sceneId
    signal dismissed()

    objectName: "todoListExperienceSheet"
    implicitWidth: 880
    implicitHeight: 720
    color: Theme.dark ? "#17150F" : "#EAE5DA"

    AssetExperienceHost {
        id: page
        anchors.fill: parent
        experience: "tarvik/todolist"
        asset: root.asset
        sceneId: root.sceneId
        editable: true
        fullscreen: true
    }

    Row {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        spacing: 8
        // The editable cell's toolbar menu.
        Item {
            width: 44
            height: 44
        }
        Rectangle {
            width: 44
            height: 44
            radius: 22
            color: Theme.withAlpha(TKPalette.surface, 0.92)
            border.width: 1
            border.color: Theme.withAlpha(Theme.dark ? "#302D27" : "#DBD5C8", 0.45)
            ChromeButton {
                objectName: "todoSheetClose"
                anchors.fill: parent
                symbol: "xmark"
                symbolSize: 13
                text: qsTr("Close")
                onClicked: root.dismissed()
            }
        }
    }

    Component.onDestruction: page.host.flush()
}
