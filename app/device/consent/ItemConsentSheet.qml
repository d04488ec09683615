import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Device

// The question before an agent first runs a script of its own in a cell's page, or first has a
// model from outside the offered ones downloaded: it opens while `consent` asks and hands the
// person's answer back. Closing it any other way (Escape) refuses.
Item {
    id: root
    property ItemConsent consent: null
    readonly property bool asking: root.consent !== null && root.consent.asking
    readonly property string title: root.consent !== null ? root.consent.title : ""
    readonly property string name: root.consent !== null ? root.consent.assetId : ""
    readonly property string site: root.consent !== null ? root.consent.site : ""
    readonly property bool isModel: root.consent !== null && root.consent.kind === "model"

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
                root.consent.answer(false);
        }
        function reply(allowed) {
            sheet.answered = true;
            root.consent.answer(allowed);
            sheet.close();
        }
        contentItem: Column {
            spacing: 12
            SymbolIcon {
                name: root.isModel ? "arrow.down.circle.fill" : "chevron.left.forwardslash.chevron.right"
                size: 30
                color: TKPalette.accent
            }
            Label {
                width: sheet.availableWidth
                text: root.isModel ? qsTr("Download this model for an agent?")
                                   : qsTr("Allow agents to run scripts in this cell?")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: TKPalette.textPrimary
            }
            Label {
                objectName: "cellScriptsText"
                width: sheet.availableWidth
                text: root.isModel
                      ? qsTr("An agent wants to run the model “%1”, which Tarvik does not offer. It would be downloaded from the model hub under that name, and run in its sandbox on this computer.").arg(root.name)
                        + " " + qsTr("Tarvik remembers an allowance for this model; if you don't allow it, it is not downloaded until Tarvik starts again.")
                      : (root.title !== ""
                       ? qsTr("An agent wants to run its own scripts in the page “%1” on %2.").arg(root.title).arg(root.site)
                       : qsTr("An agent wants to run its own scripts in this cell's page on %1.").arg(root.site))
                      + " " + qsTr("A script runs in the page as the page's own scripts do: it can read and change what the page shows, call the page's own code, and load and send what the page itself could. It does not see what password fields hold. It cannot press or send a step that pays or books (a click, a form or a request): those still wait for you. What it leaves running stops when it ends.")
                      + " " + qsTr("Tarvik remembers an allowance for this cell on this site, and asks again for another site; if you don't allow it, scripts fail here until Tarvik starts again.")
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
                    objectName: "cellScriptsDeny"
                    text: qsTr("Don't Allow")
                    onClicked: sheet.reply(false)
                }
                KitButton {
                    objectName: "cellScriptsAllow"
                    text: qsTr("Allow")
                    prominent: true
                    onClicked: sheet.reply(true)
                }
            }
        }
    }
}
