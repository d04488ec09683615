import QtQuick
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Scene

// One experience host filling the screen, as a grid tile or the to-do sheet draws it.
Rectangle {
    id: board
    property widgetAsset asset
    property string experience
    property int widgetSize: WidgetSize.Medium
    property bool editable: true
    property bool fullscreen: false
    color: TKPalette.background

    AssetExperienceHost {
        anchors.fill: parent
        anchors.margins: board.fullscreen ? 0 : 10
        experience: board.experience
        asset: board.asset
        sceneId: "s-home"
        editable: board.editable
        size: board.widgetSize
        fullscreen: board.fullscreen
    }
}
