import QtQuick
import Tarvik.Kit

// "Aa" in a heading family: the platform's stand-in at 32 points until the family's own font is
// registered, then that font at 34.
Item {
    id: root
    property string family
    readonly property string registered: { FontRegistry.revision; return FontRegistry.nameFor(root.family) }
    width: parent ? parent.width : 80
    height: 46
    onFamilyChanged: FontRegistry.request(root.family)
    Component.onCompleted: FontRegistry.request(root.family)
    Text {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        text: "Aa"
        textFormat: Text.PlainText
        color: TKPalette.textPrimary
        font: root.registered.length > 0 ? Qt.font({ family: root.registered, pixelSize: 34 })
                                         : FontRegistry.substitute(root.family, 32)
    }
}
