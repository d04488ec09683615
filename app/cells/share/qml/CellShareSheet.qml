import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Cells

// Sending a cell (a CellShareModel) to members and e-mail addresses with a note, and its public link.
Item {
    id: root
    required property CellShareModel model
    signal done()
    implicitWidth: 520
    implicitHeight: 560
    Component.onCompleted: root.model.loadRoster()

    Rectangle {
        anchors.fill: parent
        color: TKPalette.background
    }
    SheetHeader {
        id: header
        width: parent.width
        title: root.model.title
        leadingText: root.model.sent ? qsTr("Done") : qsTr("Cancel")
        onLeadingClicked: root.done()
        trailing: KitButton {
            objectName: "shareSend"
            visible: !root.model.sent
            prominent: true
            small: true
            text: root.model.sending ? qsTr("Sending…") : qsTr("Send")
            enabled: root.model.canSend
            onClicked: root.model.send()
        }
    }

    Flickable {
        id: scroller
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: form.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: form
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 18

            FormSection {
                visible: root.model.sent
                Layout.fillWidth: true
                Text {
                    objectName: "shareSentText"
                    Layout.fillWidth: true
                    text: root.model.sentText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    color: TKPalette.textPrimary
                }
            }

            FormSection {
                visible: !root.model.sent
                Layout.fillWidth: true
                header: qsTr("To")
                footer: root.model.deliveryText
                Flow {
                    visible: root.model.recipients.length > 0
                    Layout.fillWidth: true
                    spacing: 6
                    Repeater {
                        model: root.model.recipients
                        delegate: Rectangle {
                            required property var modelData
                            implicitWidth: chipRow.implicitWidth + 20
                            implicitHeight: chipRow.implicitHeight + 8
                            radius: height / 2
                            color: TKPalette.surface
                            border.color: TKPalette.border
                            Row {
                                id: chipRow
                                anchors.centerIn: parent
                                spacing: 4
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: modelData.label
                                    textFormat: Text.PlainText
                                    font.pixelSize: 13
                                    color: TKPalette.textPrimary
                                }
                                AbstractButton {
                                    objectName: "shareRemove-" + modelData.id
                                    anchors.verticalCenter: parent.verticalCenter
                                    implicitWidth: 14
                                    implicitHeight: 14
                                    Accessible.name: qsTr("Remove %1").arg(modelData.label)
                                    onClicked: root.model.removeRecipient(modelData.id)
                                    contentItem: SymbolIcon {
                                        name: "xmark"
                                        size: 10
                                        font.bold: true
                                        color: TKPalette.textSecondary
                                    }
                                }
                            }
                        }
                    }
                }
                TKTextField {
                    id: entry
                    objectName: "shareEntry"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Name, @handle or email")
                    text: root.model.draft
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    onTextEdited: root.model.draft = text
                    onAccepted: root.model.commitDraft()
                }
                Repeater {
                    model: root.model.suggestions
                    delegate: ItemDelegate {
                        id: suggestion
                        required property var modelData
                        objectName: "shareSuggestion-" + modelData.id
                        Layout.fillWidth: true
                        implicitHeight: 34
                        onClicked: root.model.addSuggestion(modelData.id)
                        contentItem: RowLayout {
                            Text {
                                Layout.fillWidth: true
                                text: suggestion.modelData.label
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 14
                                color: TKPalette.textPrimary
                            }
                            Text {
                                text: "@" + suggestion.modelData.handle
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                color: TKPalette.textSecondary
                            }
                        }
                    }
                }
            }

            FormSection {
                visible: !root.model.sent
                Layout.fillWidth: true
                header: qsTr("Note")
                ScrollView {
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(Math.max(note.implicitHeight, 2 * 20 + 12), 6 * 20 + 12)
                    TextArea {
                        id: note
                        objectName: "shareNote"
                        placeholderText: qsTr("Add a note (optional)")
                        wrapMode: TextEdit.Wrap
                        text: root.model.note
                        onTextChanged: if (text !== root.model.note) root.model.note = text
                        font.pixelSize: 14
                        color: TKPalette.textPrimary
                        background: null
                    }
                }
            }

            FormSection {
                visible: !root.model.sent && root.model.error.length > 0
                Layout.fillWidth: true
                Text {
                    objectName: "shareError"
                    Layout.fillWidth: true
                    text: root.model.error
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    color: TKPalette.error
                }
            }

            FormSection {
                Layout.fillWidth: true
                header: qsTr("Link")
                footer: root.model.linkFooter
                LinkRow {
                    objectName: "shareCopyLink"
                    text: qsTr("Copy Link")
                    symbol: "link"
                    onClicked: root.model.copyLink()
                }
                LinkRow {
                    id: sendLink
                    objectName: "shareSendLink"
                    visible: root.model.linkShared
                    text: qsTr("Send Link…")
                    symbol: "square.and.arrow.up"
                    onClicked: {
                        if (root.model.linkUrl.length === 0)
                            root.model.fetchLink()
                        else
                            sendMenu.popup(sendLink, 0, sendLink.height)
                    }
                    KitMenu {
                        id: sendMenu
                        SymbolMenuItem {
                            objectName: "shareEmailLink"
                            text: qsTr("Email Link…")
                            symbol: "envelope"
                            onTriggered: root.model.emailLink()
                        }
                        SymbolMenuItem {
                            text: qsTr("Copy Link")
                            symbol: "doc.on.doc"
                            onTriggered: root.model.copyLink()
                        }
                    }
                }
                LinkRow {
                    objectName: "shareResetLink"
                    visible: root.model.linkShared
                    text: qsTr("Reset Link")
                    symbol: "arrow.clockwise"
                    onClicked: root.model.resetLink()
                }
                LinkRow {
                    objectName: "shareTurnOff"
                    visible: root.model.linkShared
                    text: qsTr("Turn Off")
                    symbol: "xmark.circle"
                    destructive: true
                    onClicked: root.model.turnOffLink()
                }
                Text {
                    objectName: "shareLinkError"
                    visible: root.model.linkError.length > 0
                    Layout.fillWidth: true
                    text: root.model.linkError
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: TKPalette.error
                }
            }
        }
    }

    // A titled group of the form, on a card, with a line of explanation under it.
    component FormSection: ColumnLayout {
        id: section
        property string header
        property string footer
        default property alias content: inner.data
        spacing: 6
        Text {
            visible: section.header.length > 0
            Layout.leftMargin: 4
            text: section.header.toUpperCase()
            font.pixelSize: 11
            font.weight: Font.DemiBold
            font.letterSpacing: 0.4
            color: TKPalette.textSecondary
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: inner.implicitHeight + 20
            radius: 10
            color: TKPalette.secondaryBackground
            border.color: TKPalette.border
            ColumnLayout {
                id: inner
                x: 12
                y: 10
                width: parent.width - 24
                spacing: 8
            }
        }
        Text {
            visible: section.footer.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: 4
            text: section.footer
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: TKPalette.textSecondary
        }
    }

    ToastHost {
        objectName: "shareToast"
        anchors.fill: parent
        z: 10
        toastState: root.model.toast
    }

    component LinkRow: AbstractButton {
        id: link
        property string symbol
        property bool destructive: false
        Layout.fillWidth: true
        enabled: !root.model.linkBusy
        implicitHeight: 30
        Accessible.name: link.text
        contentItem: RowLayout {
            spacing: 8
            SymbolIcon {
                name: link.symbol
                size: 15
                color: link.destructive ? TKPalette.error : TKPalette.accent
                opacity: link.enabled ? 1 : 0.45
            }
            Text {
                Layout.fillWidth: true
                text: link.text
                font.pixelSize: 14
                color: link.destructive ? TKPalette.error : TKPalette.accent
                opacity: link.enabled ? 1 : 0.45
            }
        }
        background: Rectangle {
            radius: 6
            color: link.hovered && link.enabled ? Theme.withAlpha(TKPalette.textPrimary, 0.05) : "transparent"
        }
    }
}
