import QtQuick
import Tarvik.Kit

// The arrival banner over a page.
Rectangle {
    id: root
    required property ArrivalBannerModel banner
    color: TKPalette.background
    Text {
        anchors.centerIn: parent
        text: "Scene page"
        color: TKPalette.textTertiary
        font.pixelSize: 15
    }
    ArrivalBanner {
        width: parent.width
        banner: root.banner
    }
}
