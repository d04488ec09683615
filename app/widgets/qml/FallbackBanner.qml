import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// The orange strip over a payload this build draws in a simplified form, naming its type.
Rectangle {
    id: root
    property string typeText

    implicitHeight: row.implicitHeight + 12
    color: Theme.withAlpha(TKPalette.warning, 0.12)

    RowLayout {
        id: row
        x: 12
        y: 6
        width: root.width - 24
        spacing: 6

        SymbolIcon {
            name: "arrow.up.circle"
            size: 11
            font.weight: Font.DemiBold
            color: TKPalette.warning
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("Simplified view \u2014 update Tarvik for full rendering")
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.Medium
            color: TKPalette.warning
        }
        Text {
            text: root.typeText
            textFormat: Text.PlainText
            font.family: Theme.monospaceFamily
            font.pixelSize: 13
            color: TKPalette.textSecondary
        }
    }
}
