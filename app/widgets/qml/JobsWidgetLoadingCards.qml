import QtQuick
import Tarvik.Widgets

// Three skeleton job cards side by side.
Flickable {
    id: root
    property real cardWidth: 200
    property real cardSpacing: 8

    implicitHeight: 200
    contentWidth: strip.width + 32
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Row {
        id: strip
        x: 16
        spacing: root.cardSpacing
        Repeater {
            model: 3
            JobsWidgetLoadingCard {
                required property int index
                width: root.cardWidth
                variant: index
            }
        }
    }
}
