import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// One row of a card: the title (an address or code in small fixed-width type when `mono`), an
// optional grey second line, and the control at the trailing side.
Item {
    id: root
    property string title
    property string sub
    property bool mono: false
    default property alias control: controlSlot.data
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(44, layout.implicitHeight + 24)

    RowLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Column {
            Layout.fillWidth: true
            spacing: 2
            Text {
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                font.pixelSize: root.mono ? 13 : 16
                font.family: root.mono ? Theme.monospaceFamily : Theme.fontFamily
                color: root.mono ? TKPalette.textSecondary : TKPalette.textPrimary
                wrapMode: root.mono ? Text.NoWrap : Text.Wrap
                elide: root.mono ? Text.ElideMiddle : Text.ElideNone
            }
            Text {
                width: parent.width
                visible: root.sub.length > 0
                text: root.sub
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: TKPalette.textTertiary
                wrapMode: Text.Wrap
            }
        }
        Row {
            id: controlSlot
            Layout.alignment: Qt.AlignVCenter
            spacing: 4
        }
    }
}
