import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Device

// The question before an agent first uses Bluetooth on this computer: it opens while `access`
// asks and hands the person's answer back. Closing it any other way (Escape, a click outside)
// refuses.
Item {
    id: root
    property BLEAccess access: null
    readonly property bool asking: root.access !== null && root.access.asking

    function sync() {
        if (root.asking && !sheet.opened)
            sheet.open();
        else if (!root.asking && sheet.opened)
            sheet.close();
    }
    onAskingChanged: root.sync()
    Component.onCompleted: root.sync()

    KitSheet {
        id: sheet
        property bool answered: false
        width: Math.min(400, root.width - 48)
        padding: 22
        onAboutToShow: sheet.answered = false
        onClosed: {
            if (!sheet.answered && root.asking)
                root.access.answer(false);
        }
        function reply(allowed) {
            sheet.answered = true;
            root.access.answer(allowed);
            sheet.close();
        }
        contentItem: Column {
            spacing: 12
            SymbolIcon {
                name: "antenna.radiowaves.left.and.right"
                size: 30
                color: TKPalette.accent
            }
            Label {
                width: sheet.availableWidth
                text: qsTr("Allow agents to use Bluetooth?")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: TKPalette.textPrimary
            }
            Label {
                width: sheet.availableWidth
                text: qsTr("An agent wants to look for Bluetooth LE devices near this computer and may connect to them, read their values and write to them. Tarvik remembers an allowance; if you don't allow it, Bluetooth tools fail until Tarvik starts again.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                lineHeight: 1.15
                color: TKPalette.textSecondary
            }
            Row {
                x: sheet.availableWidth - width
                topPadding: 8
                spacing: 8
                KitButton {
                    objectName: "bluetoothDeny"
                    text: qsTr("Don't Allow")
                    onClicked: sheet.reply(false)
                }
                KitButton {
                    objectName: "bluetoothAllow"
                    text: qsTr("Allow")
                    prominent: true
                    onClicked: sheet.reply(true)
                }
            }
        }
    }
}
