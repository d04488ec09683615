import QtQuick
import Tarvik.Kit

// A provider by its logo when the server names one, else its symbol in its colour.
Item {
    id: root
    property var logoUrl: null
    property string sfSymbol
    property string color: "8B949E"
    property real size: 32
    // Behind the logo; white when not set.
    property color backgroundColor: "white"

    readonly property url resolvedLogo: KitRules.providerLogoUrl(root.logoUrl)
    implicitWidth: root.size
    implicitHeight: root.size

    Component {
        id: symbolView
        SymbolIcon {
            width: root.size
            height: root.size
            name: root.sfSymbol
            size: root.size * 0.7
            color: Theme.brandTint(root.color, Theme.dark)
        }
    }
    Loader {
        anchors.fill: parent
        active: root.resolvedLogo.toString().length === 0
        sourceComponent: symbolView
    }
    Rectangle {
        visible: root.resolvedLogo.toString().length > 0 && image.phase === CachedImageView.Success
        anchors.fill: parent
        radius: 0.22 * root.size
        color: root.backgroundColor
    }
    CachedAsyncImage {
        id: image
        visible: root.resolvedLogo.toString().length > 0
        anchors.fill: parent
        url: root.resolvedLogo
        placeholder: Component { Item { Loader { sourceComponent: symbolView; opacity: 0.5 } } }
        failure: symbolView
    }
}
