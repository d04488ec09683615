import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// Stands in for a sheet whose screen comes later: a titled card that says so.
Item {
    id: root
    property string title
    property string message
    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        height: column.implicitHeight + 48
        radius: 16
        color: TKPalette.surface
        border.color: TKPalette.border
        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 24
            spacing: 8
            Text {
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: TKPalette.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: root.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: TKPalette.textSecondary
            }
        }
    }
}
