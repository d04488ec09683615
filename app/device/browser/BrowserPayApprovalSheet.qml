import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Device

// The question before an agent presses a control that pays, orders or books in a browser cell: it
// names the control's words and the page's host, and opens while `approval` asks (once per press).
// Closing it any other way (Escape) declines.
Item {
    id: root
    property BrowserPayApproval approval: null
    readonly property bool asking: root.approval !== null && root.approval.asking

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
        radius: 14
        fill: TKPalette.surface
        edge: TKPalette.border
        objectName: "browserPaySheet"
        property bool answered: false
        anchors.centerIn: parent
        width: Math.min(420, root.width - 48)
        padding: 22
        onAboutToShow: sheet.answered = false
        onClosed: {
            if (!sheet.answered && root.asking)
                root.approval.answer(false);
            // Another press may be waiting for its own answer.
            Qt.callLater(root.sync);
        }
        function reply(approved) {
            sheet.answered = true;
            root.approval.answer(approved);
            sheet.close();
        }
        contentItem: Column {
            spacing: 12
            SymbolIcon {
                name: "creditcard"
                size: 30
                color: TKPalette.accent
            }
            Label {
                width: sheet.availableWidth
                text: qsTr("Approve this step?")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: TKPalette.textPrimary
            }
            Label {
                objectName: "browserPayWords"
                width: sheet.availableWidth
                text: root.approval !== null
                      ? qsTr("An agent wants to press \u201c%1\u201d on %2. This step may pay, order or book.")
                            .arg(root.approval.words).arg(root.approval.host !== "" ? root.approval.host : qsTr("this page"))
                      : ""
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
                    objectName: "browserPayDecline"
                    text: qsTr("Decline")
                    onClicked: sheet.reply(false)
                }
                KitButton {
                    objectName: "browserPayApprove"
                    text: qsTr("Approve")
                    prominent: true
                    onClicked: sheet.reply(true)
                }
            }
        }
    }
}
