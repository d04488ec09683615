import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// The card at the top of the main window that announces the first world or scene the user was
// added to. Lay it over the content, aligned to the top (it draws nothing without notices).
Item {
    id: root
    required property ArrivalBannerModel banner
    // The model may arrive after the first evaluation of the bindings below.
    readonly property bool shown: root.banner ? root.banner.shown : false
    implicitHeight: slot.height + 16

    Item {
        id: slot
        readonly property real cardWidth: Math.min(520, root.width - 32)
        x: (root.width - cardWidth) / 2
        width: cardWidth
        height: card.height
        y: root.shown ? 8 : -height - 8
        opacity: root.shown ? 1 : 0
        visible: opacity > 0
        Behavior on y { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }

        KitShadow {
            anchors.fill: card
            cornerRadius: 12
            blur: 12
            offsetY: 4
            color: Qt.rgba(0, 0, 0, 0.18)
        }
        Rectangle {
            id: card
            width: parent.width
            height: Math.max(40, row.implicitHeight + 16)
            radius: 12
            color: TKPalette.surface
            border.width: 1
            border.color: TKPalette.border

            RowLayout {
                id: row
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 12
                anchors.rightMargin: 4
                spacing: 8
                SymbolIcon {
                    name: "person.crop.circle.badge.plus"
                    size: 15
                    color: TKPalette.accent
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1
                    Text {
                        Layout.fillWidth: true
                        text: root.banner ? root.banner.message : ""
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: TKPalette.textPrimary
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Text {
                        visible: root.banner ? root.banner.otherWorlds > 0 : false
                        text: root.banner ? root.banner.moreText : ""
                        font.pixelSize: 13
                        color: TKPalette.textTertiary
                    }
                }
                KitButton {
                    Layout.leftMargin: 8
                    text: qsTr("Open")
                    prominent: true
                    small: true
                    tint: TKPalette.accent
                    onClicked: root.banner.open()
                }
                ChromeButton {
                    symbol: "xmark"
                    symbolSize: 11
                    tint: TKPalette.textTertiary
                    implicitWidth: 24
                    implicitHeight: 24
                    text: qsTr("Dismiss")
                    onClicked: root.banner.dismiss()
                }
            }
        }
    }
}
