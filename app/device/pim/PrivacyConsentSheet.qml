import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Device

// The question before an agent first reads or changes the person's reminders, calendar or
// contacts on this computer, or first takes a screenshot: it opens while `consent` asks and hands the person's answer back.
// Closing it any other way (Escape, a click outside) refuses.
Item {
    id: root
    property PrivacyConsent consent: null
    readonly property bool asking: root.consent !== null && root.consent.asking
    readonly property string kind: root.consent !== null ? root.consent.kind : ""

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
                name: root.kind === "contacts" ? "person.crop.circle" : root.kind === "calendar" ? "calendar"
                    : root.kind === "screen" ? "camera" : root.kind === "shell" ? "terminal"
                    : root.kind === "files" ? "folder" : root.kind === "browser" ? "globe" : "checklist"
                size: 30
                color: TKPalette.accent
            }
            Label {
                width: sheet.availableWidth
                text: root.kind === "shell" ? qsTr("Allow agents to run commands on this computer?")
                    : root.kind === "files" ? qsTr("Allow agents to use your files?")
                    : root.kind === "browser" ? qsTr("Allow agents to use the browser cells?")
                    : root.kind === "screen" ? qsTr("Allow agents to take screenshots?")
                    : root.kind === "contacts" ? qsTr("Allow agents to use your contacts?")
                    : root.kind === "calendar" ? qsTr("Allow agents to use your calendar?")
                    : qsTr("Allow agents to use your reminders?")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: TKPalette.textPrimary
            }
            Label {
                width: sheet.availableWidth
                text: (root.kind === "shell"
                       ? qsTr("An agent wants to run commands in a closed-off shell on this computer: they see the folder you picked for files, not your home folder.")
                       : root.kind === "files"
                       ? qsTr("An agent wants to list, read, write and delete files on this computer.")
                       : root.kind === "browser"
                       ? qsTr("An agent wants to open pages in the browser cells, read them, type and click in them; steps that pay or book still wait for you.")
                       : root.kind === "screen"
                       ? qsTr("An agent wants to take a picture of your whole screen and send it to your workspace, with whatever is shown on it.")
                       : root.kind === "contacts"
                       ? qsTr("An agent wants to search the address books on this computer and read the people it finds: names, addresses, phone numbers and notes.")
                       : root.kind === "calendar"
                         ? qsTr("An agent wants to read the events in the calendars on this computer and may add new events to them.")
                         : qsTr("An agent wants to read the reminders on this computer and may add reminders and mark them done."))
                      + " " + qsTr("Tarvik remembers an allowance; if you don't allow it, these tools fail until Tarvik starts again.")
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
                    objectName: "privacyDeny"
                    text: qsTr("Don't Allow")
                    onClicked: sheet.reply(false)
                }
                KitButton {
                    objectName: "privacyAllow"
                    text: qsTr("Allow")
                    prominent: true
                    onClicked: sheet.reply(true)
                }
            }
        }
    }
}
