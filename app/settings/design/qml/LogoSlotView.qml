import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Settings

// One logo slot: its tile on the slot's own ground, its title and its buttons.
Column {
    id: root
    required property var slotInfo
    property string url
    property bool uploading: false
    property bool offersMake: false
    signal picked()
    signal edited()
    signal removed()
    signal made()
    readonly property bool isSet: root.url.length > 0
    spacing: 5

    AbstractButton {
        id: tile
        objectName: "logoTile-" + root.slotInfo.slot
        width: root.width
        height: 56
        padding: 0
        Accessible.name: (root.isSet ? qsTr("Edit") : qsTr("Add")) + " " + root.slotInfo.title
        onClicked: root.isSet ? root.edited() : root.picked()
        background: Rectangle {
            radius: 9
            color: root.slotInfo.tileColor
            border.width: 1
            border.color: Qt.rgba(TKPalette.textPrimary.r, TKPalette.textPrimary.g, TKPalette.textPrimary.b, 0.12)
        }
        contentItem: Item {
            DesignSpinner {
                anchors.centerIn: parent
                width: 22
                height: 22
                visible: root.uploading || (image.source.toString().length > 0 && image.status !== Image.Ready)
            }
            Image {
                id: image
                x: 12
                y: 10
                width: parent.width - 24
                height: parent.height - 20
                visible: !root.uploading && status === Image.Ready
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                source: !root.uploading && /^https?:\/\//.test(root.url) ? root.url : ""
            }
            SymbolIcon {
                anchors.centerIn: parent
                visible: !root.uploading && image.source.toString().length === 0
                name: "plus"
                size: 14
                color: root.slotInfo.plusColor
            }
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.slotInfo.title
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: TKPalette.textTertiary
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8
        LinkButton {
            objectName: "replace-" + root.slotInfo.slot
            visible: root.isSet
            text: qsTr("Replace")
            size: 12
            underline: false
            onClicked: root.picked()
        }
        LinkButton {
            objectName: "remove-" + root.slotInfo.slot
            visible: root.isSet
            text: qsTr("Remove")
            size: 12
            underline: false
            onClicked: root.removed()
        }
        LinkButton {
            objectName: "makeFromLight"
            visible: !root.isSet && root.offersMake
            text: qsTr("Make from light")
            size: 12
            underline: false
            onClicked: root.made()
        }
    }
}
