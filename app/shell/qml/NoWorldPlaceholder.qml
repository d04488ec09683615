import QtQuick
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Shell

// Where the world's scenes would be while no world is selected: pick one, or, when the account has
// none, create one.
Rectangle {
    id: root
    color: TKPalette.background
    readonly property bool noWorld: Shell.main.accountHasNoWorld
    Accessible.name: titleText.text

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 360)
        spacing: 10
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            SymbolIcon {
                name: "building.2"
                size: 22
                color: TKPalette.textSecondary
            }
            Text {
                id: titleText
                objectName: "no-world-title"
                text: root.noWorld ? Shell.texts.noWorld : Shell.texts.selectWorld
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: TKPalette.textPrimary
            }
        }
        Text {
            Layout.fillWidth: true
            text: root.noWorld ? Shell.texts.createWorldToStart : Shell.texts.useWorldSwitcher
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 13
            color: TKPalette.textSecondary
        }
        KitButton {
            objectName: "new-world-button"
            visible: root.noWorld
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 6
            prominent: true
            tint: Theme.dynamicColor(Theme.activeTheme.accent, Theme.dark)
            text: Shell.texts.newWorld
            onClicked: Shell.main.showingCreateWorld = true
        }
    }
}
