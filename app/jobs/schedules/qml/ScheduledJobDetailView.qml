import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik.Kit
import Tarvik.Jobs

// The page of one scheduled job: its trigger and next run, its webhook address, what it runs, the
// pause and run buttons and its run history; the menu re-schedules it or deletes the trigger.
// `dismissed` follows a successful delete; `openJob` a chosen run.
Rectangle {
    id: root
    required property ScheduledJobPageModel page
    property bool showsTitleBar: true
    signal dismissed()
    signal openJob(string sceneId, string jobId)
    color: TKPalette.background
    Component.onCompleted: root.page.appear()

    Connections {
        target: root.page
        function onDismissed() { root.dismissed() }
        function onOpenJob(sceneId, jobId) { root.openJob(sceneId, jobId) }
    }
    Timer {
        interval: 1000
        repeat: true
        running: root.visible && root.page.showsNextRun
        onTriggered: root.page.tick()
    }

    component Card: Rectangle {
        default property alias content: cardColumn.data
        property real spacing: 12
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        implicitHeight: cardColumn.implicitHeight + 32
        radius: 12
        color: TKPalette.surface
        ColumnLayout {
            id: cardColumn
            x: 16
            y: 16
            width: parent.width - 32
            spacing: parent.spacing
        }
    }
    component Heading: Text {
        font.pixelSize: 13
        font.letterSpacing: 0.5
        color: TKPalette.textTertiary
    }
    component Pill: AbstractButton {
        id: pill
        property string symbol
        property bool accented: true
        implicitWidth: pillRow.implicitWidth + 32
        implicitHeight: pillRow.implicitHeight + 24
        Accessible.name: pill.text
        Accessible.role: Accessible.Button
        contentItem: Item {
            RowLayout {
                id: pillRow
                anchors.centerIn: parent
                spacing: 8
                SymbolIcon {
                    name: pill.symbol
                    size: 12
                    color: pill.accented ? TKPalette.accent : TKPalette.textSecondary
                }
                Text {
                    text: pill.text
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: pill.accented ? TKPalette.accent : TKPalette.textSecondary
                }
            }
        }
        background: Rectangle {
            radius: height / 2
            color: pill.accented ? Theme.withAlpha(TKPalette.accent, pill.down ? 0.18 : 0.1) : TKPalette.secondaryBackground
            border.width: pill.visualFocus ? 2 : 0
            border.color: TKPalette.accentBlueAdaptive
        }
    }

    Item {
        id: titleBar
        visible: root.showsTitleBar
        width: parent.width
        height: root.showsTitleBar ? 48 : 0
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: menuButton.left
            anchors.verticalCenter: parent.verticalCenter
            text: root.page.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        ToolButton {
            id: menuButton
            objectName: "scheduledJobMenu"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: qsTr("More")
            contentItem: SymbolIcon { name: "ellipsis.circle"; size: 18; color: TKPalette.accent }
            background: Rectangle {
                radius: 8
                color: menuButton.hovered ? Theme.withAlpha(TKPalette.textPrimary, 0.06) : "transparent"
                border.width: menuButton.visualFocus ? 2 : 0
                border.color: TKPalette.accentBlueAdaptive
            }
            onClicked: pageMenu.popup(menuButton, 0, menuButton.height)
        }
    }
    KitMenu {
        id: pageMenu
        SymbolMenuItem {
            offered: root.page.offersEditSchedule
            text: qsTr("Edit Schedule")
            symbol: "clock"
            onTriggered: root.page.editSchedule()
        }
        KitMenuSeparator {
            offered: root.page.offersEditSchedule
        }
        SymbolMenuItem {
            objectName: "scheduledJobDelete"
            text: qsTr("Delete Trigger")
            symbol: "trash"
            destructive: true
            onTriggered: deleteDialog.open()
        }
    }
    // Opens the menu from outside (keyboard paths, tests).
    function openMenu() { pageMenu.popup(menuButton, 0, menuButton.height) }

    Flickable {
        id: scroller
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: sections.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: sections
            y: 16
            width: scroller.width
            spacing: 24

            Card {
                spacing: 16
                RowLayout {
                    visible: root.page.hasSchedule
                    Layout.fillWidth: true
                    spacing: 12
                    SymbolIcon { name: root.page.triggerSymbol; size: 16; color: TKPalette.accent }
                    Text {
                        Layout.fillWidth: true
                        text: root.page.summary
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font.pixelSize: 16
                        color: TKPalette.textPrimary
                    }
                    Rectangle {
                        visible: root.page.isPaused
                        implicitWidth: pausedText.implicitWidth + 24
                        implicitHeight: pausedText.implicitHeight + 4
                        radius: height / 2
                        color: TKPalette.secondaryBackground
                        Text {
                            id: pausedText
                            anchors.centerIn: parent
                            text: qsTr("Paused")
                            font.pixelSize: 13
                            color: TKPalette.textTertiary
                        }
                    }
                }
                RowLayout {
                    visible: root.page.hasSchedule && root.page.showsNextRun
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        text: root.page.nextRunText
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                        color: TKPalette.textPrimary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "\u00b7 " + qsTr("next run")
                        font.pixelSize: 13
                        color: TKPalette.textTertiary
                    }
                }
            }

            Card {
                visible: root.page.webhookURL.length > 0
                Text {
                    text: qsTr("WEBHOOK URL")
                    font.pixelSize: 13
                    color: TKPalette.textTertiary
                }
                TextEdit {
                    Layout.fillWidth: true
                    text: root.page.webhookURL
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    font.family: Theme.monospaceFamily
                    font.pixelSize: 12
                    color: TKPalette.textPrimary
                    Layout.maximumHeight: 3 * (font.pixelSize * 1.4)
                    clip: true
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("POST any JSON body to this URL and the trigger fires. Anyone holding the URL can post, so share it only with the service that should.")
                    wrapMode: Text.WordWrap
                    font.pixelSize: 13
                    color: TKPalette.textTertiary
                }
                Pill {
                    text: qsTr("Copy URL")
                    symbol: "doc.on.doc"
                    onClicked: root.page.copyWebhookURL()
                }
            }

            Card {
                visible: root.page.runsWhat === "program"
                Heading { text: qsTr("WHAT IT RUNS") }
                Repeater {
                    model: root.page.steps
                    delegate: RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.leftMargin: modelData.depth * 24
                        spacing: 12
                        Rectangle {
                            Layout.alignment: Qt.AlignTop
                            Layout.topMargin: 8
                            width: 5
                            height: 5
                            radius: 2.5
                            color: modelData.depth === 0 ? TKPalette.accent : TKPalette.textTertiary
                        }
                        Text {
                            Layout.fillWidth: true
                            text: modelData.title
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            font.pixelSize: 16
                            color: modelData.depth === 0 ? TKPalette.textPrimary : TKPalette.textSecondary
                        }
                    }
                }
                Text {
                    Layout.fillWidth: true
                    Layout.topMargin: root.page.steps.length > 0 ? 8 : 0
                    text: qsTr("A program: it runs step by step, without the agent. To change it, ask for the change in a job.")
                    wrapMode: Text.WordWrap
                    font.pixelSize: 13
                    color: TKPalette.textTertiary
                }
            }

            Card {
                visible: root.page.runsWhat === "prompt"
                Heading { text: qsTr("PROMPT") }
                TextEdit {
                    Layout.fillWidth: true
                    text: root.page.prompt
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: 16
                    color: TKPalette.textPrimary
                    clip: true
                    Layout.maximumHeight: root.page.promptIsLong && !root.page.showingFullPrompt
                                          ? 8 * fontInfo.pixelSize * 1.3 : Number.POSITIVE_INFINITY
                    FontMetrics { id: fontInfo; font.pixelSize: 16 }
                }
                KitButton {
                    visible: root.page.promptIsLong
                    text: root.page.showingFullPrompt ? qsTr("Show less") : qsTr("Show all")
                    textColor: TKPalette.accent
                    onClicked: root.page.toggleFullPrompt()
                }
            }

            RowLayout {
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                spacing: 12
                Pill {
                    objectName: "pauseButton"
                    text: root.page.isPaused ? qsTr("Resume") : qsTr("Pause")
                    symbol: root.page.isPaused ? "play.fill" : "pause.fill"
                    accented: root.page.isPaused
                    onClicked: root.page.togglePause()
                }
                Pill {
                    objectName: "runButton"
                    text: qsTr("Run Now")
                    symbol: "play.circle.fill"
                    onClicked: root.page.runNow()
                }
                Item { Layout.fillWidth: true }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 12
                Heading {
                    Layout.leftMargin: 16
                    text: qsTr("RUN HISTORY")
                }
                Text {
                    visible: root.page.runs.length === 0
                    Layout.fillWidth: true
                    Layout.margins: 32
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("No runs yet")
                    font.pixelSize: 16
                    color: TKPalette.textTertiary
                }
                Repeater {
                    model: root.page.runs
                    delegate: AbstractButton {
                        id: runRow
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        implicitHeight: runContent.implicitHeight + 24
                        Accessible.name: runRow.modelData.title
                        Accessible.role: Accessible.Button
                        onClicked: root.page.openRun(runRow.index)
                        contentItem: Item {}
                        background: Rectangle {
                            radius: 8
                            color: runRow.hovered ? Qt.darker(TKPalette.secondaryBackground, 1.03) : TKPalette.secondaryBackground
                        }
                        RowLayout {
                            id: runContent
                            x: 12
                            y: 12
                            width: parent.width - 24
                            spacing: 12
                            SymbolIcon {
                                Layout.preferredWidth: 20
                                name: runRow.modelData.symbol
                                size: 12
                                color: runRow.modelData.tone === "accent" ? TKPalette.accent
                                     : runRow.modelData.tone === "success" ? TKPalette.success : TKPalette.error
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    Layout.fillWidth: true
                                    text: runRow.modelData.title
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font.pixelSize: 16
                                    color: TKPalette.textPrimary
                                }
                                Text {
                                    text: runRow.modelData.ago
                                    font.pixelSize: 13
                                    color: TKPalette.textTertiary
                                }
                            }
                            SymbolIcon { name: "chevron.right"; size: 11; color: TKPalette.textTertiary }
                        }
                    }
                }
            }
        }
    }

    KitDialog {
        id: deleteDialog
        centred: false
        closesOnClickBeside: true
        objectName: "deleteDialog"
        parent: Overlay.overlay
        x: Math.round((parent.width - width) / 2)
        y: Math.round((parent.height - height) / 3)
        title: qsTr("Delete this trigger?")
        width: 360
        standardButtons: Dialog.Cancel | Dialog.Discard
        onAboutToShow: standardButton(Dialog.Discard).text = qsTr("Delete")
        onDiscarded: {
            deleteDialog.close();
            root.page.deleteTrigger();
        }
        contentItem: Label {
            wrapMode: Text.WordWrap
            text: qsTr("This will stop all future runs and remove the trigger. Run history will be preserved.")
        }
    }

    KitSheet {
        id: scheduleSheet
        parent: Overlay.overlay
        padding: 0
        visible: root.page.schedulePicker !== null
        onClosed: root.page.closeSchedulePicker()
        contentItem: Loader {
            active: root.page.schedulePicker !== null
            sourceComponent: SchedulePickerSheet {
                picker: root.page.schedulePicker
                width: 520
                height: 560
            }
        }
    }
}
