import QtQuick
import Tarvik.Kit

// Stands where the sign-in screen goes until that screen is built.
Rectangle {
    color: TKPalette.background
    Accessible.name: qsTr("Sign in")
    Column {
        anchors.centerIn: parent
        spacing: 10
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "person.crop.circle"
            size: 44
            color: TKPalette.textTertiary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Sign in to Tarvik")
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("The sign-in screen is not part of this build yet.")
            font.pixelSize: 13
            color: TKPalette.textSecondary
        }
    }
}
