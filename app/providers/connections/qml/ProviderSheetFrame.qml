import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// The frame the provider sheets share: a modal sheet over the window, titled with the provider's
// name, "Cancel" in the title bar and the background colour under all of it. The sheet's content
// goes in as the frame's children; `cancelled` when Cancel or Escape closes it.
KitSheet {
    id: frame
    property string title
    property string cancelText: qsTr("Cancel")
    property int minimumWidth: 520
    property int minimumHeight: 560
    property alias trailing: header.trailing
    default property alias content: body.data
    signal cancelled()

    parent: Overlay.overlay
    padding: 0
    width: Math.max(frame.minimumWidth, Math.min(560, (parent ? parent.width : 560) - 32))
    height: Math.max(frame.minimumHeight, Math.min(860, (parent ? parent.height : 640) - 32))
    fill: TKPalette.background
    contentItem: Item {
        SheetHeader {
            id: header
            width: parent.width
            title: frame.title
            leadingText: frame.cancelText
            onLeadingClicked: frame.cancelled()
        }
        Item {
            id: body
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
        }
    }
}
