import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Cells

// The editor of a note cell: its text in a plain editor (serif, 18 pt), saved as a draft while the
// user types and committed when they pause, when the editor goes away or when the program is no
// longer the active one. Embedded (in the detail sheet) it is the editor alone; as a sheet (the edit
// sheet) it asks for at least 600 × 500 and carries the cell's menu in its top trailing corner.
Rectangle {
    id: root
    required property widgetAsset asset
    property string sceneId
    property bool autoFocus: false
    property bool embedded: true
    // The host's callbacks for the menu: "updateViewConfig", "setAssetLayer", "deleteAsset",
    // "removeAsset".
    property var offeredCallbacks: []

    signal updateViewConfigRequested(var asset, var viewConfig)
    signal setAssetLayerRequested(string assetId, var layer)
    signal deleteAssetRequested(string assetId)
    signal removeAssetRequested(string assetId)
    // A committed save went through.
    signal saved()
    // The menu closes the presentation before a delete or a removal.
    signal dismissRequested()

    readonly property NoteEditorModel model: CellSheets.makeNoteEditor(root)
    objectName: "noteEditorSheet"
    color: TKPalette.background
    implicitWidth: root.embedded ? 0 : 880
    implicitHeight: root.embedded ? 0 : 720

    function reopen() {
        root.model.open(root.asset, root.sceneId, root.autoFocus, root.embedded, root.offeredCallbacks.length > 0)
    }
    onAssetChanged: reopen()
    Component.onCompleted: {
        reopen()
        // The page, when the program shows one, is made with its note (it sets itself up at once).
        const pageSource = CellSheets.notePage.toString()
        root.model.pageAvailable = pageSource !== ""
        if (pageSource !== "")
            notePage.setSource(pageSource, {asset: root.asset, sceneId: root.sceneId})
        root.model.appear()
    }
    Component.onDestruction: root.model.disappear()

    Connections {
        target: Qt.application
        function onStateChanged() { root.model.setApplicationActive(Qt.application.state === Qt.ApplicationActive) }
    }
    Connections {
        target: root.model
        function onCommitted() { root.saved() }
        function onStateChanged() {
            if (root.model.showingPhotoPicker && !photoPicker.visible)
                photoPicker.open()
            if (root.model.showingFileImporter && !fileImporter.visible)
                fileImporter.open()
        }
    }

    // --- the note page -------------------------------------------------------------------------------
    Loader {
        id: notePage
        objectName: "notePageLoader"
        anchors.fill: parent
    }
    Binding {
        target: notePage.item
        when: notePage.status === Loader.Ready
        property: "asset"
        value: root.asset
    }
    Connections {
        target: notePage.item
        ignoreUnknownSignals: true
        function onMessage(message) { root.model.handleExperienceMessage(message) }
    }
    Connections {
        target: root.model
        function onPageScript(script) {
            if (!notePage.item)
                return
            if (script === root.model.focusPageScript)
                notePage.item.takeFocus()
            notePage.item.runScript(script)
        }
        function onPageMarkdown(markdown) { if (notePage.item) notePage.item.setMarkdown(markdown) }
    }

    // --- the native editor -----------------------------------------------------------------------
    // Over the page until it is ready (the page goes on loading under it).
    ScrollView {
        id: fallback
        anchors.fill: parent
        anchors.topMargin: root.embedded ? 0 : 8
        opacity: root.model.showsNativeEditor ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        // Over a page, the editor hides it.
        background: Rectangle { visible: root.model.pageAvailable; color: TKPalette.background }
        onVisibleChanged: if (fallback.visible && root.model.takeAutomaticFocus()) editor.forceActiveFocus()
        Component.onCompleted: if (fallback.visible && root.model.takeAutomaticFocus()) editor.forceActiveFocus()

        TextArea {
            id: editor
            objectName: "noteEditorText"
            text: root.model.content
            onTextChanged: if (editor.text !== root.model.content) root.model.content = editor.text
            onActiveFocusChanged: root.model.isEditorFocused = editor.activeFocus
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            font.family: "serif"
            font.pixelSize: 18
            color: TKPalette.textPrimary
            selectionColor: TKPalette.accent
            leftPadding: 18
            rightPadding: root.embedded || root.model.showsToolbarMenu === false ? 18 : 76
            // Embedded, the detail sheet's chrome floats over the top trailing corner: the text starts
            // below it.
            topPadding: root.embedded ? 64 : 24
            bottomPadding: 24
            placeholderText: qsTr("Start writing…")
            placeholderTextColor: TKPalette.textTertiary
            background: null
            Accessible.name: qsTr("Note text")
        }
    }

    // Shown while the last save did not reach the server (it is sent again with the next one).
    Rectangle {
        objectName: "noteNotSaved"
        visible: root.model.notSaved
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 12
        width: notSavedLabel.implicitWidth + 20
        height: 26
        radius: 13
        color: TKPalette.surface
        border.color: TKPalette.border
        Text {
            id: notSavedLabel
            anchors.centerIn: parent
            text: qsTr("Not saved")
            font.pixelSize: 12
            font.weight: Font.Medium
            color: TKPalette.error
        }
    }

    // --- the menu (sheet form) -------------------------------------------------------------------
    Rectangle {
        visible: !root.embedded && root.model.showsToolbarMenu
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        width: 44
        height: 44
        radius: 22
        color: TKPalette.surface
        border.width: 1
        border.color: Qt.rgba(TKPalette.border.r, TKPalette.border.g, TKPalette.border.b, 0.45)
        EditableAssetToolbarMenu {
            anchors.centerIn: parent
            asset: root.asset
            offeredCallbacks: root.offeredCallbacks
            onUpdateViewConfigRequested: function (asset, viewConfig) { root.updateViewConfigRequested(asset, viewConfig) }
            onSetAssetLayerRequested: function (assetId, layer) { root.setAssetLayerRequested(assetId, layer) }
            onDeleteAssetRequested: function (assetId) { root.deleteAssetRequested(assetId) }
            onRemoveAssetRequested: function (assetId) { root.removeAssetRequested(assetId) }
        }
    }

    // --- pickers and the upload alert ------------------------------------------------------------
    FileDialog {
        id: photoPicker
        title: qsTr("Choose a Photo")
        nameFilters: [qsTr("Images (*.png *.jpg *.jpeg *.gif *.webp *.heic *.heif *.bmp *.tif *.tiff)")]
        fileMode: FileDialog.OpenFile
        onAccepted: {
            root.model.showingPhotoPicker = false
            root.model.uploadFile(photoPicker.selectedFile)
        }
        onRejected: root.model.showingPhotoPicker = false
    }
    FileDialog {
        id: fileImporter
        title: qsTr("Choose a File")
        fileMode: FileDialog.OpenFile
        onAccepted: {
            root.model.showingFileImporter = false
            root.model.uploadFile(fileImporter.selectedFile)
        }
        onRejected: root.model.showingFileImporter = false
    }
    KitDialog {
        id: uploadAlert
        radius: 14
        fill: TKPalette.surface
        edge: TKPalette.border
        closesOnClickBeside: true
        objectName: "noteUploadAlert"
        parent: root
        anchors.centerIn: parent
        title: qsTr("Upload Failed")
        visible: root.Window.window !== null && root.model.errorMessage.length > 0
        width: Math.min(360, root.width - 32)
        onClosed: root.model.dismissError()
        header: Text {
            text: uploadAlert.title
            padding: 16
            bottomPadding: 0
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: TKPalette.textPrimary
        }
        contentItem: Text {
            text: root.model.errorMessage
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: TKPalette.textSecondary
        }
        footer: DialogButtonBox {
            background: null
            Button {
                text: qsTr("OK")
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
        onAccepted: root.model.dismissError()
    }
}
