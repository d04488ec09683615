import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// Stands in for a sheet the sidebar presents whose screen is not built yet: its title, a line
// saying so, and Close.
KitSheet {
    id: sheet
    radius: 14
    fill: TKPalette.surface
    edge: TKPalette.border
    closesOnClickBeside: true
    property string title
    property bool shown: false
    signal dismissed()
    onShownChanged: sheet.shown ? sheet.open() : sheet.close()
    Component.onCompleted: if (sheet.shown) sheet.open()
    anchors.centerIn: Overlay.overlay
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    padding: 20
    onClosed: sheet.dismissed()
    contentItem: ColumnLayout {
        spacing: 12
        Text {
            Layout.fillWidth: true
            text: sheet.title
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
            elide: Text.ElideRight
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("This part of Tarvik is not available in this version yet.")
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: TKPalette.textSecondary
        }
        KitButton {
            Layout.alignment: Qt.AlignRight
            text: qsTr("Close")
            onClicked: sheet.close()
        }
    }
}
