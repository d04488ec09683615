import QtQuick
import QtWebEngine
import Tarvik.Widgets

// The web view of one experience page, on the experience profile; `host` (an ExperienceHost) sets it
// up, loads it and shows it when the page is ready.
WebEngineView {
    id: web
    property var host: null
    profile: WebWidgets.experienceProfile
    backgroundColor: "transparent"
    opacity: 0
    onHostChanged: if (host) host.attach(web)
    onFileDialogRequested: (request) => { if (host) host.answerFileDialog(request) }
    Component.onDestruction: if (host) host.tearDown()
    // A wheel the page cannot scroll with goes on to the scene around the cell.
    PageWheelPass { view: web }
}
