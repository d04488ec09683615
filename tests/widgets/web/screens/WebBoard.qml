import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// One web widget as a medium grid tile would hold it.
Rectangle {
    id: board
    property var payload
    property int size: WidgetSize.Medium
    property bool interactive: false
    property bool fullContent: false
    property string assetId: "ast_web1"
    color: TKPalette.background

    Rectangle {
        anchors.centerIn: parent
        width: 380
        height: 260
        radius: 14
        clip: true
        color: TKPalette.surface
        border.color: TKPalette.border

        WebWidgetView {
            anchors.fill: parent
            anchors.margins: 1
            payload: board.payload
            size: board.size
            assetId: board.assetId
            interactive: board.interactive
            fullContent: board.fullContent
            expand: board.interactive ? function () {} : null
        }
    }
}
