import QtQuick
import QtWebEngine
import Tarvik.Settings

// The web view of BrandPreviewWeb, made by its address once previews are drawn, so that nothing of
// the browser engine loads with a page that draws none.
WebEngineView {
    id: web
    property DesignPreviewModel preview
    property url address
    property bool interactive: false
    profile: preview ? preview.webProfile() : null
    backgroundColor: "transparent"
    enabled: web.interactive
    settings.javascriptCanOpenWindows: false
    function follow() {
        if (web.address.toString().length > 0 && web.url !== web.address)
            web.url = web.address
    }
    Component.onCompleted: web.follow()
    onAddressChanged: web.follow()
    onNavigationRequested: request => {
        if (!web.preview.isServerPage(request.url)) {
            request.action = WebEngineNavigationRequest.IgnoreRequest
            web.preview.openOutside(request.url)
        }
    }
    onNewWindowRequested: request => web.preview.openOutside(request.requestedUrl)
}
