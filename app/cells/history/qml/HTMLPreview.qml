import QtQuick
import QtWebEngine
import Tarvik.Widgets
import Tarvik.Cells
import Tarvik.WebEngine

// A stored version's HTML, untrusted: it runs in an off-the-record profile of its own (no cookies,
// no storage shared with the program's pages), with no channel, permission or pop-up. Pages that
// fit a data address load as text over the server's address; larger ones are held in memory and
// load from the profile's own page address, with the server's address as their base. Only the loads
// this view starts navigate it; a click on a web link goes to the system's opener.
WebEngineView {
    id: web
    property string html
    property string baseUrl
    // How the last page was loaded ("inline" or "held"); for tests.
    property string loadedAs: ""

    PreviewProfile { id: pages }
    profile: pages.profile
    settings.javascriptEnabled: true
    settings.javascriptCanOpenWindows: false
    settings.javascriptCanAccessClipboard: false
    settings.localContentCanAccessFileUrls: false
    settings.localContentCanAccessRemoteUrls: false
    settings.screenCaptureEnabled: false
    settings.webRTCPublicInterfacesOnly: true

    function show() {
        if (pages.fitsInline(web.html)) {
            web.loadedAs = "inline"
            web.loadHtml(web.html, web.baseUrl)
        } else {
            web.loadedAs = "held"
            web.url = pages.hold(web.html, web.baseUrl)
        }
    }
    onHtmlChanged: web.show()
    Component.onCompleted: web.show()

    onNavigationRequested: function (request) {
        const scheme = request.url.toString().split(":")[0]
        if (!request.isMainFrame) {
            // Frames inside the page may load web addresses only.
            if (scheme !== "http" && scheme !== "https" && scheme !== "about" && scheme !== "data")
                request.reject()
            return
        }
        // The page's own navigations (links, scripts, forms, reloads) are refused; web links the
        // user clicks come to onNewWindowRequested through the profile's link script.
        if (request.navigationType !== WebEngineNavigationRequest.TypedNavigation)
            request.reject()
    }
    onNewWindowRequested: function (request) {
        const url = request.requestedUrl.toString()
        const scheme = url.split(":")[0]
        if (request.userInitiated && (scheme === "http" || scheme === "https"))
            Pasteboard.open(url)
    }
    onFeaturePermissionRequested: function (origin, feature) {
        web.grantFeaturePermission(origin, feature, false)
    }
}
