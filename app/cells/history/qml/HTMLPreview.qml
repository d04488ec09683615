import QtQuick
import QtWebEngine
import Tarvik.Widgets

// A stored version's HTML, untrusted: it runs in an off-the-record profile of its own (no cookies,
// no storage shared with the program's pages), with no channel, permission or pop-up. After the
// first load every navigation is refused; a clicked web link goes to the system's opener.
WebEngineView {
    id: web
    property string html
    property string baseUrl
    property bool settled: false

    profile: WebEngineProfile {
        offTheRecord: true
        httpCacheType: WebEngineProfile.MemoryHttpCache
        persistentCookiesPolicy: WebEngineProfile.NoPersistentCookies
    }
    settings.javascriptEnabled: true
    settings.javascriptCanOpenWindows: false
    settings.javascriptCanAccessClipboard: false
    settings.localContentCanAccessFileUrls: false
    settings.localContentCanAccessRemoteUrls: false
    settings.screenCaptureEnabled: false
    settings.webRTCPublicInterfacesOnly: true

    function show() {
        web.settled = false
        web.loadHtml(web.html, web.baseUrl)
    }
    onHtmlChanged: web.show()
    Component.onCompleted: web.show()

    onLoadingChanged: function (info) {
        if (info.status !== WebEngineView.LoadStartedStatus)
            web.settled = true
    }
    onNavigationRequested: function (request) {
        const scheme = request.url.toString().split(":")[0]
        if (!request.isMainFrame) {
            // Frames inside the page may load web addresses only.
            if (scheme !== "http" && scheme !== "https" && scheme !== "about" && scheme !== "data")
                request.action = WebEngineNavigationRequest.IgnoreRequest
            return
        }
        if (!web.settled)
            return
        request.action = WebEngineNavigationRequest.IgnoreRequest
        if (request.navigationType === WebEngineNavigationRequest.LinkClickedNavigation
                && (scheme === "http" || scheme === "https"))
            Pasteboard.open(request.url.toString())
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
