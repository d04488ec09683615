import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// A row with a switch tinted in the settings blue, an optional icon tile first. `toggled(on)`
// reports a flip by the user; `checked` is the caller's value.
Item {
    id: root
    property string title
    property string sub
    property string icon
    property color iconColor: "#FF3B30"
    property bool checked: false
    property alias switchEnabled: toggle.enabled
    signal toggled(bool on)
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(44, layout.implicitHeight + 20)

    RowLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Rectangle {
            visible: root.icon.length > 0
            Layout.preferredWidth: 29
            Layout.preferredHeight: 29
            radius: 7
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.lighter(root.iconColor, 1.15) }
                GradientStop { position: 1; color: root.iconColor }
            }
            SymbolIcon {
                anchors.centerIn: parent
                name: root.icon
                size: 14
                font.weight: Font.DemiBold
                color: "white"
            }
        }
        Column {
            Layout.fillWidth: true
            spacing: 2
            Text {
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                font.pixelSize: 16
                color: TKPalette.textPrimary
                wrapMode: Text.Wrap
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
        Switch {
            id: toggle
            Layout.preferredWidth: 44
            padding: 0
            implicitWidth: 44
            implicitHeight: 26
            checked: root.checked
            Accessible.name: root.title
            onToggled: root.toggled(toggle.checked)
            // Always shows the caller's value: a flip the caller does not take springs back.
            onCheckedChanged: if (toggle.checked !== root.checked) Qt.callLater(() => toggle.checked = Qt.binding(() => root.checked))
            indicator: Rectangle {
                implicitWidth: 44
                implicitHeight: 26
                x: toggle.leftPadding
                y: (toggle.height - height) / 2
                radius: 13
                color: toggle.checked ? TKPalette.accentBlue : Theme.withAlpha(TKPalette.textTertiary, 0.35)
                opacity: toggle.enabled ? 1 : 0.45
                Rectangle {
                    x: toggle.checked ? parent.width - width - 2 : 2
                    y: 2
                    width: 22
                    height: 22
                    radius: 11
                    color: "white"
                    Behavior on x { NumberAnimation { duration: 120 } }
                }
            }
            contentItem: Item {}
        }
    }
}
