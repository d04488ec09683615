import QtQuick
import Tarvik.Kit

// A provider's icon on a circle of its colour at 0.15.
Rectangle {
    id: badge
    property string providerColor
    property string providerIcon
    property var providerLogoUrl: null
    property real diameter: 80
    property real iconSize: 36
    implicitWidth: badge.diameter
    implicitHeight: badge.diameter
    radius: badge.diameter / 2
    color: Theme.withAlpha(Theme.hexColor(badge.providerColor), 0.15)
    ProviderIcon {
        anchors.centerIn: parent
        logoUrl: badge.providerLogoUrl
        sfSymbol: badge.providerIcon
        color: badge.providerColor
        size: badge.iconSize
        backgroundColor: "transparent"
    }
}
