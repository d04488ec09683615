import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// The drawing sheet. Drawing is not offered on this system: the sheet says so and closes. The
// callbacks and the picture it is given are never used.
Rectangle {
    id: root
    // Set by the composer; kept so that the sheet takes what a drawing sheet takes.
    property var onSendToChat: null
    property var onSaveAsAsset: null
    property string sceneId: ""
    property var backgroundImage: null
    signal closeRequested()

    implicitWidth: 520
    implicitHeight: 420
    color: TKPalette.background

    Item {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        height: 48
        Text {
            anchors.centerIn: parent
            text: qsTr("Draw")
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        KitButton {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Close")
            onClicked: root.closeRequested()
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 440)
        spacing: 24
        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "pencil.tip.crop.circle"
            size: 48
            color: TKPalette.textTertiary
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Drawing is not available on Linux")
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("Use an iPad or iPhone for PencilKit drawing and annotation.")
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 16
            color: TKPalette.textSecondary
        }
    }
}
