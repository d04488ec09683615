import QtQuick
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Shell

// Stands in the create-world sheet until that sheet is built.
Rectangle {
    color: TKPalette.background
    Accessible.name: Shell.texts.newWorld
    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: Shell.texts.newWorld
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("Creating a world is not part of this build yet.")
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 13
            color: TKPalette.textSecondary
        }
        KitButton {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Close")
            onClicked: Shell.main.showingCreateWorld = false
        }
    }
}
