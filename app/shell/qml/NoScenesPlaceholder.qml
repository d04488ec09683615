import QtQuick
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Shell

// The detail column of a world with no scene selected.
Rectangle {
    color: TKPalette.background
    Accessible.name: Shell.texts.noScenes
    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 360)
        spacing: 10
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            SymbolIcon {
                name: "square.stack"
                size: 22
                color: TKPalette.textSecondary
            }
            Text {
                text: Shell.texts.noScenes
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: TKPalette.textPrimary
            }
        }
        Text {
            Layout.fillWidth: true
            text: Shell.texts.createFirstScene
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 13
            color: TKPalette.textSecondary
        }
    }
}
