import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// A page of the tray panel over the one below it: a back button and title, then its content.
// It fades and scales in and out.
Rectangle {
    id: page
    property bool shown: false
    property string title
    property string body
    signal back()
    // A shown page takes the taps that fall on it: none reaches the page beneath.
    property PointerLayer pointerLayer: PointerLayer {}
    color: TKPalette.background
    opacity: page.shown ? 1 : 0
    scale: page.shown ? 1 : 0.94
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
    Behavior on scale { NumberAnimation { duration: 300; easing.type: Easing.OutBack } }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 40
            color: TKPalette.secondaryBackground
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                spacing: 6
                PanelButton {
                    symbol: "chevron.left"
                    symbolSize: 14
                    help: qsTr("Back")
                    tint: TKPalette.textPrimary
                    onActivated: page.back()
                }
                Text {
                    Layout.fillWidth: true
                    text: page.title
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: TKPalette.textPrimary
                    elide: Text.ElideRight
                }
            }
        }
        Text {
            Layout.fillWidth: true
            Layout.fillHeight: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: page.body
            font.pixelSize: 13
            color: TKPalette.textTertiary
        }
    }
}
