import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit

// The full-width button of the provider sheets: white 16-point semibold text (and a symbol) on the
// provider colour, radius 12. `tinted` draws it in the provider colour on that colour at 0.12;
// `busy` puts a white spinner in front; a disabled button fades to 0.4.
AbstractButton {
    id: button
    property string providerColor
    property string symbol
    property bool tinted: false
    property bool busy: false
    readonly property color tint: Theme.hexColor(button.providerColor)
    implicitHeight: 52
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: button.text

    contentItem: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        KitBusyIndicator {
            visible: button.busy
            running: visible
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            color: "white"
        }
        SymbolIcon {
            visible: button.symbol.length > 0 && !button.busy
            name: button.symbol
            size: 16
            color: button.tinted ? button.tint : "white"
        }
        Text {
            visible: button.text.length > 0
            text: button.text
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: button.tinted ? button.tint : "white"
        }
        Item { Layout.fillWidth: true }
    }
    background: Rectangle {
        radius: 12
        color: button.tinted ? Theme.withAlpha(button.tint, 0.12)
                             : (button.enabled ? button.tint : Theme.withAlpha(button.tint, 0.4))
        opacity: button.down ? 0.8 : 1
        border.width: button.visualFocus ? 2 : 0
        border.color: TKPalette.accentBlueAdaptive
    }
}
