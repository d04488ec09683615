import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// Stands in for a provider sheet whose screen comes later: a titled card that says so, with a
// close button. The presenter binds `title` and `shown` and hears `dismissed` when it closes.
KitSheet {
    id: root
    radius: 16
    fill: TKPalette.surface
    edge: TKPalette.border
    property string title
    property bool shown: false
    signal dismissed()

    onShownChanged: root.shown ? root.open() : root.close()
    Component.onCompleted: if (root.shown) root.open()
    onClosed: root.dismissed()

    parent: Overlay.overlay
    width: Math.min(480, (parent ? parent.width : 480) - 48)
    padding: 24
    contentItem: Column {
        spacing: 12
        Row {
            width: parent.width
            Label {
                width: parent.width - close.width
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: TKPalette.textPrimary
            }
            ChromeCircle {
                id: close
                ChromeButton {
                    symbol: "xmark"
                    Accessible.name: qsTr("Close")
                    onClicked: root.close()
                }
            }
        }
        Label {
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTr("This part of Tarvik isn't available on this computer yet.")
            font.pixelSize: 14
            color: TKPalette.textSecondary
        }
    }
}
