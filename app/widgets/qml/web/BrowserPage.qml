import QtQuick
import QtWebEngine

// The one web view of a browser cell (made and kept by the cell registry). `delegate` is the
// coordinator of the cell that shows it now; it answers the page's file inputs.
WebEngineView {
    property QtObject delegate: null
    backgroundColor: "white"
    onFileDialogRequested: (request) => {
        if (delegate)
            delegate.answerFileDialog(request)
    }
}
