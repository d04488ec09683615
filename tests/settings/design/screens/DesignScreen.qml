import QtQuick
import Tarvik.Kit
import Tarvik.Settings

// The design page on the canvas, as a settings page area shows it.
Rectangle {
    id: root
    required property DesignPageModel page
    anchors.fill: parent
    color: TKPalette.background
    Flickable {
        anchors.fill: parent
        contentHeight: designPage.height + 48
        SettingsDesignPage {
            id: designPage
            x: 24
            y: 24
            width: root.width - 48
            page: root.page
        }
    }
}
