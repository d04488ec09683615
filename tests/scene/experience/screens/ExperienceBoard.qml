import QtQuick
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Scene

// One experience host filling the screen as a grid tile draws it, or the to-do sheet (fullscreen).
Rectangle {
    id: board
    property widgetAsset asset
    property string experience
    property int widgetSize: WidgetSize.Medium
    property bool editable: true
    property bool fullscreen: false
    color: TKPalette.background

    Loader {
        active: !board.fullscreen
        anchors.fill: parent
        anchors.margins: 10
        sourceComponent: AssetExperienceHost {
            experience: board.experience
            asset: board.asset
            sceneId: "s-home"
            editable: board.editable
            size: board.widgetSize
        }
    }
    Loader {
        active: board.fullscreen
        anchors.fill: parent
        sourceComponent: TodoListExperienceSheet {
            asset: board.asset
            sceneId: "s-home"
        }
    }
}
