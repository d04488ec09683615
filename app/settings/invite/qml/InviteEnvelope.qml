import QtQuick
import Tarvik.Kit

// The envelope on a faint accent circle: an invitation by e-mail.
Rectangle {
    id: root
    property real size: 40
    width: root.size
    height: root.size
    radius: root.size / 2
    color: Theme.withAlpha(TKPalette.accent, 0.15)
    SymbolIcon { anchors.centerIn: parent; name: "envelope"; size: 16; color: TKPalette.accent }
}
