import QtQuick
import QtQuick.Layouts
import Tarvik.Kit

// What the active accent theme colours: a prominent button, an info toast, a selected tile, the
// arrival symbol and a chip whose own colour is too dark for its tile.
Rectangle {
    id: root
    color: TKPalette.background
    ToastState { id: toasts }
    Component.onCompleted: toasts.show("Theme " + Theme.activeTheme.name + " applied", ToastState.Info)

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        anchors.topMargin: 92
        spacing: 16
        Text {
            text: Theme.activeTheme.name + "  ·  accent " + Theme.activeTheme.accent + ", bright " + Theme.activeTheme.bright
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        RowLayout {
            spacing: 14
            KitButton { text: "Create scene"; prominent: true }
            Rectangle {
                width: 56; height: 56; radius: 12
                color: Theme.withAlpha(TKPalette.accent, 0.15)
                border.width: 2
                border.color: TKPalette.accent
                SymbolIcon { anchors.centerIn: parent; name: "sparkles"; size: 22; color: TKPalette.accent }
            }
            SymbolIcon { name: "person.crop.circle.badge.plus"; size: 22; color: TKPalette.accent }
            AppIconChip { icon: "cart"; assetColor: "1A1A1A"; tileStyle: 0 }
            Rectangle { width: 90; height: 28; radius: 14; color: TKPalette.accentBright }
        }
    }
    ToastHost { anchors.fill: parent; toastState: toasts }
}
