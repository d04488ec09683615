import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// The toolbar row at the top of the window: the title and the toolbar items.
ToolBar {
    id: bar
    property string title
    default property alias items: trailing.data
    implicitHeight: 44
    background: Rectangle {
        color: TKPalette.secondaryBackground
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: TKPalette.border
        }
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 8
        Text {
            text: bar.title
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
            Accessible.role: Accessible.TitleBar
        }
        Item {
            Layout.fillWidth: true
        }
        Row {
            id: trailing
            spacing: 8
            Layout.alignment: Qt.AlignVCenter
        }
    }
}
