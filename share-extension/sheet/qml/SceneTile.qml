import QtQuick
import QtQuick.Controls
import Tarvik.Kit

// One scene: a tinted circle with its symbol, a ring and a check mark when chosen, its name below.
AbstractButton {
    id: root
    property string sceneName
    property string glyphName
    property color tintColor
    property bool selected: false
    implicitHeight: column.implicitHeight
    focusPolicy: Qt.StrongFocus
    Accessible.name: root.sceneName
    Accessible.role: Accessible.RadioButton
    Accessible.checked: root.selected

    contentItem: Column {
        id: column
        spacing: 6
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 52
            height: 52
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Theme.withAlpha(root.tintColor, root.selected ? 0.3 : 0.15)
                border.width: root.selected ? 2 : (root.visualFocus ? 2 : 0)
                border.color: root.selected ? root.tintColor : TKPalette.accentBlueAdaptive
            }
            SymbolIcon {
                anchors.centerIn: parent
                name: root.glyphName
                size: 22
                color: root.tintColor
            }
            Rectangle {
                visible: root.selected
                x: parent.width / 2 + 18 - width / 2
                y: parent.height / 2 + 18 - height / 2
                width: 16
                height: 16
                radius: 8
                color: "white"
                SymbolIcon {
                    anchors.centerIn: parent
                    name: "checkmark.circle.fill"
                    size: 18
                    color: root.tintColor
                }
            }
        }
        Text {
            width: root.width
            text: root.sceneName
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 11
            color: root.selected ? TKPalette.textPrimary : TKPalette.textSecondary
        }
    }
    background: Item {}
}
