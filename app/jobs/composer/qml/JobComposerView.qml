import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Shapes
import Tarvik.Kit
import Tarvik.Device
import Tarvik.Jobs
import Tarvik.Settings

// The job composer bar: attachments, anchor chips and the input row between the plus menu and the
// agent chip with the send button. Everything it shows and does is the composer model's.
Item {
    id: root
    required property JobComposerModel composer
    // Darker surfaces in dark appearance come from the palette; these are the bar's own.
    readonly property color sendColor: "#315FC5"
    readonly property color recordingRed: "#F85149"

    implicitHeight: stack.implicitHeight + 8 + 12

    // A control of the row that comes and goes by growing from its centre as it fades in, and
    // shrinking as it fades out; it takes no clicks while it goes.
    component PopButton: AbstractButton {
        id: pop
        property bool shown: true
        visible: pop.opacity > 0
        enabled: pop.shown
        opacity: pop.shown ? 1 : 0
        scale: pop.shown ? 1 : 0.00001
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
        Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
    }
    Accessible.name: qsTr("Job composer")

    onWidthChanged: root.measure()
    // The pickers, from their chips and from the keyboard.
    function openAgentPicker() { agentPopup.open() }
    function openSchedulePicker() { schedulePopup.open() }
    function openPlusMenu() { plusMenu.open() }
    function openDeleteConfirmation() { deleteConfirmation.open() }
    function measure() {
        root.composer.setWidths(row.width, trailing.width, lead.width)
    }

    DropArea {
        id: drop
        anchors.fill: parent
        onEntered: root.composer.isDropTargeted = true
        onExited: root.composer.isDropTargeted = false
        onDropped: function(event) {
            root.composer.isDropTargeted = false
            const formats = {}
            for (const f of event.formats) {
                if (f !== "text/uri-list" && !f.startsWith("text/"))
                    formats[f] = event.getDataAsArrayBuffer(f)
            }
            root.composer.attachments.addDropped(event.urls, formats)
            event.accept(Qt.CopyAction)
        }
    }

    Column {
        id: stack
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 8
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 12

        ListView {
            id: strip
            objectName: "composer.attachments"
            visible: count > 0
            width: parent.width
            height: visible ? 64 : 0
            orientation: ListView.Horizontal
            spacing: 8
            leftMargin: 16
            rightMargin: 16
            clip: true
            model: root.composer.attachments
            delegate: AttachmentPreview {
                required property int index
                required property string attachmentId
                Accessible.name: "composer.attachment"
                onRemoveClicked: root.composer.attachments.removeAt(index)
                onRetryClicked: root.composer.attachments.retry(index)
                onAnnotateClicked: root.composer.annotateAttachment(index)
                onTranscribeClicked: root.composer.transcribeAttachment(index)
            }
        }

        AnchorChipRow {
            visible: root.composer.anchorCount > 0
            width: parent.width
            chips: root.composer.anchorChips
        }

        // While a scheduled job is edited: its title, delete and cancel.
        Item {
            objectName: "composer.editingBanner"
            visible: root.composer.isEditingSchedule
            width: parent.width
            height: visible ? 24 : 0
            Accessible.name: qsTr("Editing: %1").arg(root.composer.editingTitle)
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.right: bannerButtons.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "pencil"
                    size: 11
                    color: TKPalette.accent
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 19
                    text: qsTr("Editing: %1").arg(root.composer.editingTitle)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    color: TKPalette.textSecondary
                }
            }
            Row {
                id: bannerButtons
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                AbstractButton {
                    objectName: "composer.editingDelete"
                    width: 24
                    height: 24
                    Accessible.name: qsTr("Delete scheduled job")
                    onClicked: deleteConfirmation.open()
                    contentItem: SymbolIcon { name: "trash"; size: 13; color: root.recordingRed }
                    background: Item {}
                }
                AbstractButton {
                    objectName: "composer.editingCancel"
                    width: 24
                    height: 24
                    Accessible.name: qsTr("Cancel editing")
                    onClicked: root.composer.endEditing()
                    contentItem: SymbolIcon { name: "xmark.circle.fill"; size: 16; color: TKPalette.textTertiary }
                    background: Item {}
                }
            }
        }

        // People and the agent to mention while an @-mention is typed at the end of the text.
        Item {
            visible: root.composer.showsMentions
            width: parent.width
            height: visible ? mentionList.implicitHeight + 8 : 0
            MentionSuggestionsView {
                id: mentionList
                width: parent.width
                rows: root.composer.mentions
            }
        }

        Rectangle {
            id: bar
            width: parent.width
            height: row.implicitHeight + 16
            // The row's change to and from the full width eases out (only that change: the bar
            // takes its first height and the field's growth at once).
            readonly property bool fullWidth: root.composer.needsFullWidth
            property bool easing: false
            onFullWidthChanged: {
                bar.easing = true
                easingEnd.restart()
            }
            Timer {
                id: easingEnd
                interval: 200
                onTriggered: bar.easing = false
            }
            Behavior on height {
                enabled: bar.easing
                NumberAnimation { duration: 140; easing.type: Easing.OutQuad }
            }
            radius: 20
            color: TKPalette.surface
            border.color: TKPalette.border
            border.width: 1
            clip: true

            // Diagonal stripes while the next job runs privately.
            Item {
                objectName: "composer.privateStripes"
                anchors.fill: parent
                readonly property bool shown: root.composer.showsPrivateStripes
                visible: opacity > 0
                opacity: shown ? 0.08 : 0
                Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
                Repeater {
                    model: Math.ceil((bar.width + bar.height) / 14)
                    Rectangle {
                        required property int index
                        x: index * 14 - bar.height
                        y: -bar.height / 2
                        width: 5
                        height: bar.height * 2.2
                        rotation: 35
                        color: TKPalette.textPrimary
                    }
                }
            }

            ComposerLayout {
                id: row
                anchors.fill: parent
                anchors.margins: 8
                fullWidth: root.composer.needsFullWidth
                spacing: 8
                onWidthChanged: root.measure()

                Row {
                    id: lead
                    spacing: 8
                    height: 32
                    onWidthChanged: root.measure()
                    readonly property bool listening: root.composer.voice !== null && root.composer.voice.live.isActive
                    VoiceWaveform {
                        objectName: "composer.waveform"
                        width: 64
                        height: 32
                        visible: opacity > 0
                        opacity: lead.listening ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
                        level: root.composer.voice ? root.composer.voice.audioLevel : 0
                        barCount: 7
                    }
                    AbstractButton {
                        id: plus
                        visible: !lead.listening
                        objectName: "composer.plus"
                        width: 32
                        height: 32
                        Accessible.name: qsTr("Add")
                        KitToolTip {
                            visible: plusHover.hovered && !plusMenu.visible
                            text: qsTr("Attach or capture")
                            delay: 600
                        }
                        onClicked: plusMenu.open()
                        contentItem: SymbolIcon {
                            name: "plus"
                            size: 18
                            color: plusHover.hovered ? TKPalette.textPrimary : TKPalette.textSecondary
                        }
                        background: Rectangle {
                            radius: 12
                            color: plusHover.hovered ? TKPalette.secondaryBackground : "transparent"
                            Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutQuad } }
                        }
                        HoverHandler { id: plusHover }
                        KitMenu {
                            id: plusMenu
                            y: -height - 4
                            SymbolMenuItem {
                                objectName: "composer.attachFiles"
                                text: qsTr("Attach Files…")
                                symbol: "paperclip"
                                keys: root.composer.shortcutSequence("compose.attach")
                                onTriggered: fileDialog.open()
                            }
                            SymbolMenuItem {
                                objectName: "composer.photos"
                                text: qsTr("Photos…")
                                symbol: "photo"
                                offered: root.composer.agentSupportsImages
                                onTriggered: photoDialog.open()
                            }
                            KitMenuSeparator {}
                            SymbolMenuItem {
                                objectName: "composer.screenshot"
                                text: qsTr("Screenshot")
                                symbol: "rectangle.dashed.and.paperclip"
                                keys: root.composer.shortcutSequence("compose.screenshot")
                                enabled: !root.composer.isCapturingScreenshot
                                // The menu closes before the picture is taken.
                                onTriggered: Qt.callLater(root.composer.captureScreenshot)
                            }
                            SymbolMenuItem {
                                objectName: "composer.record"
                                text: root.composer.isScreenRecording ? qsTr("Stop Recording") : qsTr("Screen Recording")
                                symbol: root.composer.isScreenRecording ? "stop.circle" : "record.circle"
                                keys: root.composer.shortcutSequence("compose.record")
                                offered: root.composer.offersScreenRecording
                                onTriggered: Qt.callLater(root.composer.toggleScreenRecording)
                            }
                            KitMenuSeparator {
                                offered: root.composer.offersLocation
                            }
                            SymbolMenuItem {
                                objectName: "composer.location"
                                text: qsTr("Location")
                                symbol: "mappin.circle"
                                offered: root.composer.offersLocation
                                onTriggered: locationPopup.open()
                            }
                            // Only where a private run can be made: not in a follow-up, nor while a
                            // scheduled job is edited.
                            KitMenuSeparator {
                                offered: privateToggle.offered
                            }
                            SymbolMenuItem {
                                id: privateToggle
                                objectName: "composer.privateToggle"
                                text: qsTr("Private run")
                                symbol: "lock"
                                keys: root.composer.shortcutSequence("compose.private")
                                checkable: true
                                checked: root.composer.isPrivateRun
                                offered: root.composer.canRunPrivately && !root.composer.isEditingSchedule
                                onToggled: root.composer.isPrivateRun = checked
                            }
                        }
                    }
                }

                ComposerTextInput {
                    id: input
                    objectName: "composer.input"
                    input: root.composer.textInput
                    quiet: root.composer.isDropTargeted
                    onFileDropped: function(urls, formats) { root.composer.attachments.importDrop(urls, formats) }
                }

                Row {
                    id: trailing
                    spacing: 8
                    height: 32
                    onWidthChanged: root.measure()

                    // When the next job runs; opens the schedule picker.
                    PopButton {
                        id: scheduleChip
                        objectName: "composer.scheduleChip"
                        shown: root.composer.showsScheduleChip
                        height: 24
                        width: chipFace.implicitWidth + 24
                        anchors.verticalCenter: parent.verticalCenter
                        Accessible.name: qsTr("Schedule: %1").arg(root.composer.scheduleSummary)
                        onClicked: schedulePopup.open()
                        readonly property color tint: root.composer.hasPendingSchedule ? TKPalette.accent : TKPalette.textSecondary
                        contentItem: Item {
                            Row {
                                id: chipFace
                                anchors.centerIn: parent
                                spacing: 4
                                SymbolIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: root.composer.hasPendingSchedule ? "clock.fill" : "clock"
                                    size: 11
                                    color: scheduleChip.tint
                                }
                                Text {
                                    objectName: "composer.scheduleSummary"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: root.composer.scheduleSummary
                                    textFormat: Text.PlainText
                                    font.pixelSize: 11
                                    font.weight: Font.Medium
                                    color: scheduleChip.tint
                                }
                            }
                        }
                        background: Rectangle {
                            radius: 12
                            color: chipHover.hovered ? TKPalette.secondaryBackground : "transparent"
                        }
                        HoverHandler { id: chipHover }
                    }

                    PopButton {
                        id: agentChip
                        objectName: "composer.agent"
                        shown: root.composer.showsAgentChip && !root.composer.isRecording
                        width: 28
                        height: 28
                        anchors.verticalCenter: parent.verticalCenter
                        Accessible.name: root.composer.agentName.length > 0 ? root.composer.agentName : qsTr("Agent")
                        contentItem: SymbolIcon {
                            name: root.composer.agentIcon
                            size: 14
                            color: root.composer.agentColor.length > 0
                                   ? (root.composer.agentColor.startsWith("#") ? root.composer.agentColor : "#" + root.composer.agentColor)
                                   : TKPalette.textTertiary
                        }
                        background: Rectangle {
                            radius: 14
                            color: agentHover.hovered ? TKPalette.secondaryBackground : "transparent"
                        }
                        HoverHandler { id: agentHover }
                        onClicked: agentPopup.open()
                        KitToolTip {
                            visible: agentHover.hovered && root.composer.agentName.length > 0
                            text: root.composer.agentName
                            delay: 0
                        }
                    }

                    PopButton {
                        id: separateStop
                        objectName: "composer.stop"
                        shown: root.composer.showsSeparateStopButton && !root.composer.isRecording
                        width: 40
                        height: 32
                        Accessible.name: qsTr("Stop")
                        onClicked: root.composer.stop()
                        contentItem: SymbolIcon { name: "stop.fill"; size: 12; color: TKPalette.textPrimary }
                        background: Rectangle { radius: 12; color: TKPalette.secondaryBackground }
                    }

                    // Dictation: starts and pauses it; while a recording uploads, asks whether to cancel.
                    AbstractButton {
                        id: mic
                        objectName: "composer.mic"
                        visible: root.composer.voice !== null
                        readonly property bool recording: root.composer.isRecording
                        readonly property bool transcribing: root.composer.isTranscribing
                        height: 32
                        width: Math.max(32, micFace.implicitWidth + (recording || transcribing ? 12 : 0))
                        Behavior on width { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
                        Accessible.name: recording ? qsTr("Pause dictation") : qsTr("Dictate")
                        onClicked: root.composer.micButtonTapped()
                        contentItem: Item {
                            Row {
                                id: micFace
                                anchors.centerIn: parent
                                spacing: 3
                                Text {
                                    objectName: "composer.micDuration"
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: opacity > 0
                                    opacity: mic.recording ? 1 : 0
                                    scale: mic.recording ? 1 : 0.00001
                                    Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
                                    Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
                                    text: root.composer.voice ? root.composer.voice.durationText : ""
                                    font.family: Theme.monospaceFamily
                                    font.pixelSize: 11
                                    font.weight: Font.Medium
                                    color: root.recordingRed
                                }
                                SymbolIcon {
                                    id: micSymbol
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: mic.recording ? "mic.fill" : mic.transcribing ? "waveform" : "mic"
                                    size: 16
                                    color: mic.recording ? root.recordingRed
                                           : mic.transcribing ? TKPalette.accent
                                           : (!root.composer.isCompact || root.composer.hasText) ? TKPalette.textSecondary
                                           : TKPalette.textPrimary
                                    // While the recording uploads the symbol breathes.
                                    SequentialAnimation on opacity {
                                        running: mic.transcribing
                                        loops: Animation.Infinite
                                        alwaysRunToEnd: true
                                        NumberAnimation { to: 0.35; duration: 600; easing.type: Easing.InOutQuad }
                                        NumberAnimation { to: 1; duration: 600; easing.type: Easing.InOutQuad }
                                    }
                                }
                            }
                        }
                        background: Item {
                            // Recording: a faint red capsule.
                            Rectangle {
                                anchors.fill: parent
                                radius: height / 2
                                visible: opacity > 0
                                opacity: mic.recording ? 1 : 0
                                Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
                                color: Theme.withAlpha(root.recordingRed, 0.15)
                            }
                            // Transcribing: the upload's progress from the leading edge.
                            Rectangle {
                                id: progressTrack
                                anchors.fill: parent
                                radius: height / 2
                                visible: opacity > 0
                                opacity: !mic.recording && mic.transcribing ? 1 : 0
                                Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
                                color: Theme.withAlpha(TKPalette.accent, 0.15)
                                clip: true
                                Rectangle {
                                    height: parent.height
                                    radius: height / 2
                                    width: parent.width * (root.composer.voice ? root.composer.voice.uploadProgress : 0)
                                    Behavior on width { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
                                    color: Theme.withAlpha(TKPalette.accent, 0.3)
                                }
                            }
                        }
                    }

                    PopButton {
                        id: send
                        objectName: "composer.send"
                        shown: root.composer.showsSendButton && !root.composer.isRecording
                        width: 40
                        height: 32
                        enabled: shown && root.composer.canSend
                        readonly property bool stopState: root.composer.showsStopButton
                        readonly property bool uploading: root.composer.attachments.hasUploadsInProgress
                        // Full size when it can send, smaller when it waits; the change springs.
                        // The spring ends after its first swing past the end: what it has left
                        // to settle moves the face's edges by a third of a pixel at most, and
                        // took a dozen more frames of the whole window (as many as the key
                        // strokes of a word).
                        readonly property real faceScale: root.composer.canSend ? 1 : 0.8
                        Accessible.name: stopState ? qsTr("Stop") : qsTr("Send")
                        onClicked: root.composer.sendButtonTapped()
                        contentItem: Item {
                            scale: send.faceScale
                            Behavior on scale { SpringAnimation { spring: 6; damping: 0.35; epsilon: 0.05 } }
                            SymbolIcon {
                                anchors.centerIn: parent
                                visible: send.stopState || !send.uploading
                                name: send.stopState ? "stop.fill"
                                      : root.composer.isEditingSchedule ? "checkmark" : "arrow.up"
                                size: send.stopState ? 12 : 14
                                color: send.stopState ? TKPalette.textSecondary
                                       : root.composer.canSend ? "white" : TKPalette.textTertiary
                            }
                            KitBusyIndicator {
                                anchors.centerIn: parent
                                visible: !send.stopState && send.uploading
                                running: visible
                                width: 28
                                height: 28
                                scale: 0.7
                            }
                        }
                        background: Rectangle {
                            scale: send.faceScale
                            Behavior on scale { SpringAnimation { spring: 6; damping: 0.35; epsilon: 0.05 } }
                            radius: 12
                            color: root.composer.canSend && !send.stopState ? root.sendColor : TKPalette.secondaryBackground
                            opacity: send.down ? 0.8 : 1
                        }
                    }
                }
            }

            // While a drag is over the composer: a dashed outline and what a drop does.
            Item {
                objectName: "composer.dropIndicator"
                anchors.fill: parent
                readonly property color tint: TKPalette.accentBlueAdaptive
                visible: opacity > 0
                opacity: root.composer.isDropTargeted ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.InOutQuad } }
                Rectangle {
                    anchors.fill: parent
                    radius: bar.radius
                    color: Theme.withAlpha(parent.tint, 0.14)
                }
                Shape {
                    anchors.fill: parent
                    ShapePath {
                        id: dashes
                        readonly property real w: bar.width - 2
                        readonly property real h: bar.height - 2
                        readonly property real r: Math.min(bar.radius - 1, h / 2)
                        strokeWidth: 2
                        strokeColor: dashes.tint
                        property color tint: TKPalette.accentBlueAdaptive
                        fillColor: "transparent"
                        strokeStyle: ShapePath.DashLine
                        // In line widths: dash 8, gap 6.
                        dashPattern: [4, 3]
                        capStyle: ShapePath.FlatCap
                        startX: 1 + dashes.r
                        startY: 1
                        PathLine { x: 1 + dashes.w - dashes.r; y: 1 }
                        PathArc { x: 1 + dashes.w; y: 1 + dashes.r; radiusX: dashes.r; radiusY: dashes.r }
                        PathLine { x: 1 + dashes.w; y: 1 + dashes.h - dashes.r }
                        PathArc { x: 1 + dashes.w - dashes.r; y: 1 + dashes.h; radiusX: dashes.r; radiusY: dashes.r }
                        PathLine { x: 1 + dashes.r; y: 1 + dashes.h }
                        PathArc { x: 1; y: 1 + dashes.h - dashes.r; radiusX: dashes.r; radiusY: dashes.r }
                        PathLine { x: 1; y: 1 + dashes.r }
                        PathArc { x: 1 + dashes.r; y: 1; radiusX: dashes.r; radiusY: dashes.r }
                    }
                }
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "arrow.down.doc.fill"
                        size: 15
                        color: parent.parent.tint
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Drop to upload")
                        font.pixelSize: 16
                        color: parent.parent.tint
                    }
                }
            }
        }
    }

    // The agent picker above the agent chip.
    Popup {
        id: agentPopup
        objectName: "composer.agentPicker"
        property AgentPickerModel picker: null
        parent: agentChip
        x: agentChip.width - width
        y: -height - 8
        margins: 8
        padding: 0
        modal: false
        // What falls on the picker stays there; the rest closes it and goes on to the window.
        property PointerLayer pointerLayer: PointerLayer {}
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onAboutToShow: agentPopup.picker = root.composer.makeAgentPicker(agentPopup)
        onClosed: {
            const old = agentPopup.picker
            agentPopup.picker = null
            if (old)
                ComposerPages.release(old)
        }
        background: Rectangle {
            radius: 12
            color: TKPalette.surface
            border.color: TKPalette.border
        }
        contentItem: Item {
            implicitWidth: 340
            implicitHeight: agentPopup.picker ? agentPopup.picker.height : 160
            Loader {
                anchors.fill: parent
                active: agentPopup.picker !== null
                sourceComponent: AgentPickerSheet { picker: agentPopup.picker; color: "transparent" }
            }
        }
        Connections {
            target: agentPopup.picker
            function onDismissed() { agentPopup.close() }
        }
    }

    // The schedule picker, in the middle of the window.
    KitSheet {
        id: schedulePopup
        radius: 12
        fill: TKPalette.background
        edge: TKPalette.border
        objectName: "composer.schedulePicker"
        property SchedulePickerModel picker: null
        parent: Overlay.overlay
        width: 520
        height: Math.min(560, parent ? parent.height - 16 : 560)
        padding: 0
        onAboutToShow: schedulePopup.picker = root.composer.makeSchedulePicker(schedulePopup)
        onClosed: {
            const old = schedulePopup.picker
            schedulePopup.picker = null
            if (old)
                ComposerPages.release(old)
        }
        contentItem: Loader {
            active: schedulePopup.picker !== null
            sourceComponent: SchedulePickerSheet { picker: schedulePopup.picker }
        }
        Connections {
            target: schedulePopup.picker
            function onFinished() { schedulePopup.close() }
        }
    }

    Connections {
        target: root.composer
        function onSchedulePickerRequested() { schedulePopup.open() }
    }

    // The composer's keys, while its text input has the focus (a window can hold several composers).
    Shortcut {
        sequence: root.composer.shortcutSequence("compose.attach")
        enabled: root.composer.textInput.focused && sequence.length > 0
        onActivated: fileDialog.open()
    }
    Shortcut {
        sequence: root.composer.shortcutSequence("compose.private")
        enabled: root.composer.textInput.focused && sequence.length > 0
        onActivated: root.composer.togglePrivateRun()
    }
    Shortcut {
        sequence: root.composer.shortcutSequence("compose.record")
        enabled: root.composer.textInput.focused && sequence.length > 0 && root.composer.offersScreenRecording
        onActivated: root.composer.toggleScreenRecording()
    }
    Shortcut {
        sequence: root.composer.shortcutSequence("compose.screenshot")
        enabled: root.composer.textInput.focused && sequence.length > 0 && !root.composer.isCapturingScreenshot
        onActivated: root.composer.captureScreenshot()
    }

    ComposerAlert {
        id: deleteConfirmation
        objectName: "composer.deleteConfirmation"
        title: qsTr("Delete Scheduled Job?")
        message: qsTr("This will permanently delete this scheduled job and stop all future runs.")
        KitButton {
            objectName: "composer.confirmDelete"
            text: qsTr("Delete")
            prominent: true
            tint: TKPalette.error
            onClicked: {
                root.composer.deleteEditedJob()
                deleteConfirmation.close()
            }
        }
        KitButton {
            text: qsTr("Cancel")
            onClicked: deleteConfirmation.close()
        }
    }

    // A chip's annotation: the drawing sheet over the attachment's picture; no content when the
    // attachment has gone or has no picture. (The sheet never hands back a drawing here.)
    KitSheet {
        id: annotationPopup
        radius: 14
        fill: TKPalette.background
        edge: TKPalette.border
        closesOnClickBeside: true
        objectName: "composer.annotation"
        parent: Overlay.overlay
        width: Math.min(520, parent ? parent.width - 32 : 520)
        height: Math.min(420, parent ? parent.height - 32 : 420)
        padding: 0
        onClosed: root.composer.endAnnotation()
        contentItem: Loader {
            active: root.composer.annotationHasPicture
            sourceComponent: DrawingCanvasView {
                backgroundImage: root.composer.annotationPicture
                onCloseRequested: annotationPopup.close()
            }
        }
        Connections {
            target: root.composer
            function onAnnotationChanged() {
                if (root.composer.annotatingAttachmentIndex >= 0)
                    annotationPopup.open()
                else
                    annotationPopup.close()
            }
        }
    }

    // Whether to stop a recording that is being transcribed.
    ComposerAlert {
        id: cancelTranscription
        objectName: "composer.cancelTranscription"
        title: qsTr("Cancel Transcription?")
        message: qsTr("Stop processing this audio?")
        visible: root.composer.voice !== null && root.composer.voice.showCancelTranscriptionAlert
        onClosed: if (root.composer.voice) root.composer.voice.showCancelTranscriptionAlert = false
        KitButton {
            objectName: "composer.confirmCancelTranscription"
            text: qsTr("Cancel")
            prominent: true
            tint: TKPalette.error
            onClicked: {
                if (root.composer.voice)
                    root.composer.voice.cancelTranscription()
                cancelTranscription.close()
            }
        }
        KitButton {
            objectName: "composer.continueTranscription"
            text: qsTr("Continue")
            onClicked: cancelTranscription.close()
        }
    }

    ComposerAlert {
        id: transcriptionFailed
        objectName: "composer.transcriptionFailed"
        title: qsTr("Transcription Failed")
        message: root.composer.voice && root.composer.voice.transcriptionError.length > 0
                 ? root.composer.voice.transcriptionError : qsTr("Unknown error occurred")
        visible: root.composer.voice !== null && root.composer.voice.showTranscriptionErrorAlert
        onClosed: if (root.composer.voice) root.composer.voice.showTranscriptionErrorAlert = false
        KitButton {
            objectName: "composer.transcriptionFailedOK"
            text: qsTr("OK")
            prominent: true
            onClicked: transcriptionFailed.close()
        }
    }

    // The photo sheet: pictures and movies from the computer's folders.
    FileDialog {
        id: photoDialog
        objectName: "composer.photoPicker"
        title: qsTr("Photos")
        fileMode: FileDialog.OpenFiles
        nameFilters: [qsTr("Photos and movies (*.png *.jpg *.jpeg *.gif *.webp *.heic *.heif *.bmp *.tif *.tiff *.mp4 *.mov *.m4v *.webm *.mkv)")]
        onAccepted: root.composer.addPhotos(photoDialog.selectedFiles)
    }

    // The location sheet, in the middle of the window.
    KitSheet {
        id: locationPopup
        objectName: "composer.locationPicker"
        property LocationPickerModel picker: null
        parent: Overlay.overlay
        width: 520
        height: Math.min(560, parent ? parent.height - 16 : 560)
        padding: 0
        onAboutToShow: locationPopup.picker = root.composer.makeLocationPicker(locationPopup)
        onClosed: {
            const old = locationPopup.picker
            locationPopup.picker = null
            if (old)
                ComposerPages.release(old)
        }
        background: Rectangle {
            radius: 12
            color: TKPalette.background
            border.color: TKPalette.border
            clip: true
        }
        contentItem: Loader {
            active: locationPopup.picker !== null
            sourceComponent: LocationPickerView { picker: locationPopup.picker }
        }
        Connections {
            target: locationPopup.picker
            function onDismissRequested() { locationPopup.close() }
        }
    }

    FileDialog {
        id: fileDialog
        title: qsTr("Attach Files")
        fileMode: FileDialog.OpenFiles
        onAccepted: root.composer.attachments.pickFiles(fileDialog.selectedFiles)
    }

    // Asked once before the user's words go to outside AI services, made only while the question
    // is open; closing it either way lets the composer run or drop the send it parked (on the next
    // turn, since that also unloads the sheet).
    Loader {
        id: consent
        active: root.composer.askingAIConsent
        sourceComponent: AIConsentSheet {
            namePrefix: "composer"
            gate: root.composer.aiConsent
            shown: true
            onAgreed: root.composer.agreeToAI()
            onDismissed: Qt.callLater(root.composer.finishConsent)
        }
    }

    ToastHost {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.top
        height: 80
        toastState: root.composer.toast
    }
}
