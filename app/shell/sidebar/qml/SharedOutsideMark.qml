import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// Marks a scene people outside its world are in; draws nothing below one guest.
SymbolIcon {
    id: root
    property int guestCount: 0
    readonly property string help: qsTr("Shared outside the world: %1 %2 in it").arg(root.guestCount)
        .arg(root.guestCount === 1 ? qsTr("guest is") : qsTr("guests are"))
    visible: root.guestCount >= 1
    name: "person.2.fill"
    size: 10
    font.weight: Font.DemiBold
    color: Theme.dark ? Theme.hexColor("4285F4") : Theme.hexColor("315FC5")
    Accessible.ignored: false
    Accessible.name: root.help
    HoverHandler { id: hover }
    ToolTipArea {
        shown: hover.hovered
        text: root.help
        delay: 0
    }
}
