import QtQuick
import Panewright

// "No items", centred, with room above and below.
Item {
    implicitHeight: label.implicitHeight + 32
    implicitWidth: label.implicitWidth
    ListText {
        id: label
        objectName: "noItems"
        anchors.centerIn: parent
        text: qsTr("No items")
        font.pixelSize: ListStyle.caption
        color: ListPalette.tertiaryText
    }
}
