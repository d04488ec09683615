import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// One agent of the picker: its icon tile, its name, "Default", its cost tier and the selection
// mark, on the accent while selected.
Rectangle {
    id: root
    property string name
    property string icon
    property string tint: "8B5CF6"
    property string costTier
    property bool costTierStrong: false
    property bool selected: false
    property bool isDefault: false
    readonly property color tintColor: Theme.hexColor(root.tint)
    implicitHeight: row.implicitHeight + 10
    radius: 8
    color: root.selected ? Theme.withAlpha(TKPalette.accent, 0.12) : "transparent"

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12
        Rectangle {
            width: 22
            height: 22
            radius: 11
            color: Theme.withAlpha(root.tintColor, 0.15)
            SymbolIcon {
                anchors.centerIn: parent
                name: root.icon
                size: 11
                color: root.tintColor
            }
        }
        Text {
            Layout.fillWidth: true
            text: root.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 13
            color: TKPalette.textPrimary
        }
        Text {
            visible: root.isDefault
            text: qsTr("Default")
            font.pixelSize: 10
            font.weight: Font.Medium
            color: TKPalette.accent
        }
        Text {
            visible: root.costTier.length > 0
            text: root.costTier
            font.pixelSize: 10
            font.weight: Font.DemiBold
            font.family: Theme.monospaceFamily
            color: root.costTierStrong ? "#FF9500" : TKPalette.textTertiary
        }
        SymbolIcon {
            visible: root.selected
            name: "checkmark"
            size: 11
            font.weight: Font.DemiBold
            color: TKPalette.accent
        }
    }
}
