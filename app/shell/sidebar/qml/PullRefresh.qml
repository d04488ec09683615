import QtQuick
import Tarvik.Kit

// Pull to refresh for a flickable list: pulled down past its top by `distance` and let go, it runs
// `refresh`. While pulled it shows a turning arrow above the list's first row. Put it inside the
// flickable's parent and give it the flickable.
Item {
    id: root
    required property Flickable flickable
    property real distance: 64
    signal refresh()

    readonly property real pulled: Math.max(0, -root.flickable.verticalOvershoot)
    readonly property bool armed: root.pulled >= root.distance

    anchors.left: flickable.left
    anchors.right: flickable.right
    anchors.top: flickable.top
    height: root.pulled
    visible: root.pulled > 0

    Connections {
        target: root.flickable
        function onDragEnded() {
            if (root.armed)
                root.refresh()
        }
    }

    SymbolIcon {
        anchors.centerIn: parent
        name: "arrow.clockwise"
        size: 15
        rotation: 360 * Math.min(1, root.pulled / root.distance)
        opacity: Math.min(1, root.pulled / root.distance)
        color: root.armed ? TKPalette.accent : TKPalette.textTertiary
        Accessible.name: qsTr("Refresh")
    }
}
