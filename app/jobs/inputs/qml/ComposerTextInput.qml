import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Jobs

// The composer's text field: one line when empty, growing line by line to its cap, then
// scrolling. Return sends; Shift+Return and Alt+Return break the line; a paste asks the image
// paste first. Everything it decides lives in its ComposerTextInputModel.
Item {
    id: root
    required property ComposerTextInputModel input
    // A drop on the field of content the importer takes; the composer imports it.
    signal fileDropped(var urls, var formats)
    // Set while something is dragged over the composer: the field's text and placeholder are not
    // drawn, so that the composer's "Drop to upload" does not lie over them (the field still takes
    // the drop).
    property bool quiet: false
    // The content height of the window, for the height cap.
    property real windowHeight: root.Window.window ? root.Window.window.height : 0
    implicitWidth: 320
    implicitHeight: root.input.editorHeight
    opacity: root.input.disabled ? 0.6 : 1
    objectName: "composer.input"
    Accessible.name: root.input.placeholder
    // A field that goes out of sight (its page hidden, the window changing layout) hands its
    // typing over at once: a page of the same job made in its place starts from it.
    onVisibleChanged: if (!root.visible) root.input.flushTyping()

    Behavior on implicitHeight {
        NumberAnimation { duration: 140; easing.type: Easing.OutCubic }
    }

    Binding {
        target: root.input
        property: "windowHeight"
        value: root.windowHeight
    }
    Binding {
        target: root.input
        property: "font"
        value: area.font
    }

    Text {
        id: placeholder
        anchors.left: parent.left
        anchors.leftMargin: 2
        anchors.right: parent.right
        height: root.input.editorHeight
        verticalAlignment: Text.AlignVCenter
        visible: root.input.placeholderVisible && !root.quiet
        text: root.input.placeholder
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: area.font
        color: TKPalette.textTertiary
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        // The field draws only the lines inside its view: when the view grows, draw again.
        onHeightChanged: area.update()
        ScrollBar.vertical.policy: root.input.scrollerVisible ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        TextArea {
            id: area
            objectName: "composer.input.textView"
            // Set by the model only: the composer's change or the field's own typing echoed back.
            property bool applying: false
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            leftPadding: 2
            rightPadding: 2
            topPadding: 0
            bottomPadding: 0
            background: null
            font.family: Theme.fontFamily
            font.pixelSize: 16
            color: root.quiet ? "transparent" : TKPalette.textPrimary
            selectionColor: Theme.withAlpha(TKPalette.accent, 0.35)
            selectedTextColor: TKPalette.textPrimary
            readOnly: root.input.disabled
            selectByMouse: !root.input.disabled
            activeFocusOnPress: !root.input.disabled
            persistentSelection: false
            Accessible.name: root.input.placeholder

            // The caret is drawn and blinked here, not by the field: the field's own blink redraws the
            // whole window, where this one, once the window is still, draws only the caret's pixels
            // (see DotPulse). The field shows no caret of its own while it has this one, and so has
            // no blink of its own: its caret is put away once the focus change that showed it has
            // ended (the field starts blinking after it says the caret shows).
            function putOwnCaretAway() { area.cursorVisible = false }
            onCursorVisibleChanged: if (area.cursorVisible) Qt.callLater(area.putOwnCaretAway)
            cursorDelegate: Rectangle {
                id: caret
                objectName: "composer.input.caret"
                width: 1
                color: TKPalette.textPrimary
                visible: area.activeFocus && !area.readOnly && !root.quiet
                DotPulse {
                    id: blink
                    target: caret
                    blinking: true
                    running: caret.visible
                }
                Connections {
                    target: area
                    function onCursorPositionChanged() { blink.restart() }
                    function onTextChanged() { blink.restart() }
                }
            }

            // The field shows its model's text when it is made and whenever it is handed another
            // model (the page's next scene keeps the same field).
            function showModelText() {
                area.applying = true
                area.text = root.input.editorText
                area.applying = false
                root.input.contentMeasured(area.contentHeight, area.width)
            }
            Component.onCompleted: area.showModelText()
            Connections {
                target: root
                function onInputChanged() { area.showModelText() }
            }
            onTextChanged: if (!area.applying) root.input.textEdited(area.text)
            onContentHeightChanged: root.input.contentMeasured(area.contentHeight, area.width)
            onWidthChanged: root.input.contentMeasured(area.contentHeight, area.width)
            onCursorPositionChanged: root.input.selectionMoved(area.selectionStart, area.selectionEnd, area.cursorPosition)
            onSelectionStartChanged: root.input.selectionMoved(area.selectionStart, area.selectionEnd, area.cursorPosition)
            onSelectionEndChanged: root.input.selectionMoved(area.selectionStart, area.selectionEnd, area.cursorPosition)
            onActiveFocusChanged: {
                if (area.activeFocus)
                    root.input.editingBegan()
                else
                    root.input.editingEnded(area.text)
            }

            Keys.onPressed: (event) => {
                if (event.matches(StandardKey.Paste)) {
                    if (root.input.requestImagePaste()) {
                        event.accepted = true
                        return
                    }
                    return // the field pastes text
                }
                // Up and Down move through the composer's suggestions while it shows them.
                if ((event.key === Qt.Key_Up || event.key === Qt.Key_Down) && event.modifiers === Qt.NoModifier) {
                    if (root.input.moveHighlight(event.key === Qt.Key_Up ? -1 : 1))
                        event.accepted = true
                    return
                }
                // Escape leaves the field (and goes on to whatever else takes it, a sheet that closes).
                if (event.key === Qt.Key_Escape) {
                    area.focus = false
                    return
                }
                // The main keyboard's Return only: keypad Enter is an ordinary key.
                if (event.key === Qt.Key_Return && !(event.modifiers & Qt.KeypadModifier)) {
                    event.accepted = true
                    if (root.input.disabled)
                        return
                    if (event.modifiers & (Qt.ShiftModifier | Qt.AltModifier)) {
                        area.remove(area.selectionStart, area.selectionEnd)
                        area.insert(area.cursorPosition, "\n")
                        return
                    }
                    root.input.submit(area.text)
                }
            }

            Connections {
                target: root.input
                function onEditorTextReplaced(text, selectionStart, selectionEnd) {
                    area.applying = true
                    area.text = text
                    area.select(selectionStart, selectionEnd)
                    area.applying = false
                }
                function onFocusRequested() {
                    if (!area.activeFocus)
                        area.forceActiveFocus()
                }
            }
        }
    }

    DropArea {
        anchors.fill: parent
        keys: ["text/uri-list", "image/png", "image/tiff", "application/x-qt-image"]
        // Files, or PNG or TIFF data; plain text and web links are left to the field.
        onEntered: (drag) => {
            const files = drag.urls.filter(u => u.toString().startsWith("file:"))
            drag.accepted = files.length > 0 || drag.formats.indexOf("image/png") >= 0
                            || drag.formats.indexOf("image/tiff") >= 0
        }
        onDropped: (drop) => {
            const formats = {}
            for (const f of ["image/png", "image/tiff"]) {
                if (drop.formats.indexOf(f) >= 0)
                    formats[f] = drop.getDataAsArrayBuffer(f)
            }
            root.fileDropped(drop.urls, formats)
            drop.accept(Qt.CopyAction)
        }
    }
}
