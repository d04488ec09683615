import QtQuick
import QtQuick.Dialogs

// The save or open panel a page asks for (a download's destination, a file input's files), in the
// page's window. `finished` carries the chosen file URLs, or an empty list when it was cancelled.
Item {
    id: root
    property int mode: 0                  // 0 save, 1 open one, 2 open several, 3 a folder
    property string suggestedName: ""
    property url folder
    property var nameFilters: []
    signal finished(var urls)
    property bool answered: false

    function answer(urls) {
        if (answered)
            return
        answered = true
        root.finished(urls)
    }

    function show() {
        if (mode === 3) {
            folders.open()
            return
        }
        if (nameFilters.length > 0)
            files.nameFilters = nameFilters
        // The suggested name in the chosen folder (a save panel only).
        if (mode === 0 && suggestedName.length > 0 && folder.toString().length > 0)
            files.selectedFile = folder + "/" + encodeURIComponent(suggestedName)
        files.open()
    }

    FileDialog {
        id: files
        objectName: "webFileDialog"
        title: root.mode === 0 ? qsTr("Save File") : qsTr("Open")
        acceptLabel: root.mode === 0 ? qsTr("Save") : qsTr("Open")
        fileMode: root.mode === 0 ? FileDialog.SaveFile : root.mode === 2 ? FileDialog.OpenFiles : FileDialog.OpenFile
        currentFolder: root.folder
        onAccepted: root.answer(root.mode === 2 ? selectedFiles : [selectedFile])
        onRejected: root.answer([])
    }

    FolderDialog {
        id: folders
        objectName: "webFolderDialog"
        currentFolder: root.folder
        onAccepted: root.answer([selectedFolder])
        onRejected: root.answer([])
    }
}
