import QtQuick
import QtWebEngine
import Tarvik.Settings

// One preview page of the server on a transparent web view. An address equal to the one shown
// loads nothing; a link that leaves the server's pages opens in the browser. Without
// `interactive` the view takes no input.
Item {
    id: root
    required property DesignPreviewModel preview
    property url address
    property bool interactive: false
    clip: true

    Loader {
        anchors.fill: parent
        active: root.preview.webViews
        sourceComponent: WebEngineView {
            id: web
            profile: root.preview.webProfile()
            backgroundColor: "transparent"
            enabled: root.interactive
            settings.javascriptCanOpenWindows: false
            function follow() {
                if (root.address.toString().length > 0 && web.url !== root.address)
                    web.url = root.address
            }
            Component.onCompleted: web.follow()
            Connections {
                target: root
                function onAddressChanged() { web.follow() }
            }
            onNavigationRequested: request => {
                if (!root.preview.isServerPage(request.url)) {
                    request.action = WebEngineNavigationRequest.IgnoreRequest
                    root.preview.openOutside(request.url)
                }
            }
            onNewWindowRequested: request => root.preview.openOutside(request.requestedUrl)
        }
    }
}
