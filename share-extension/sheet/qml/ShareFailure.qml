import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Share

// What went wrong after the sheet had closed, until the user closes it.
Rectangle {
    id: root
    required property ShareSheetModel sheet
    color: TKPalette.background

    // Takes the clicks that would reach the sheet below.
    MouseArea { anchors.fill: parent }

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 12
        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "exclamationmark.triangle"
            size: 32
            color: TKPalette.warning
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Sharing failed")
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.sheet.failureText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: TKPalette.textSecondary
        }
        KitButton {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            text: qsTr("Close")
            prominent: true
            tint: root.sheet.accent
            focus: root.visible
            onClicked: root.sheet.cancel()
        }
    }
}
