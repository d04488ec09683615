import QtQuick
import QtWebEngine
import Tarvik.Jobs
import Tarvik.WebEngine

// The chat page's web view. Its bridge (set by the conversation model before the first load) decides
// every navigation and load outcome and asks it to load, reload, stop and run scripts; the view only
// carries those out and reports back. The page draws no background of its own: the host's shows.
WebEngineView {
    id: view
    property ChatBridge bridge: null
    backgroundColor: "transparent"
    settings.focusOnNavigationEnabled: false

    onNavigationRequested: function (request) {
        if (!view.bridge)
            return;
        const link = request.navigationType === WebEngineNavigationRequest.LinkClickedNavigation;
        if (!view.bridge.acceptNavigation(request.url, link, request.isMainFrame))
            request.reject();
    }
    onNewWindowRequested: function (request) {
        if (view.bridge)
            view.bridge.acceptNavigation(request.requestedUrl, true, true);
    }
    onUrlChanged: if (view.bridge) view.bridge.followPageUrl(view.url)
    onRenderProcessTerminated: function (status, exitCode) {
        if (view.bridge)
            view.bridge.renderProcessTerminated();
    }

    Connections {
        target: view.bridge
        function onLoadRequested(url) { view.url = url }
        function onReloadRequested() { view.reload() }
        function onStopRequested() { view.stop() }
        function onScriptRequested(callId, script) {
            const bridge = view.bridge;
            view.runJavaScript(script, function (result) {
                if (bridge)
                    bridge.scriptFinished(callId, result === undefined ? null : result);
            });
        }
    }
}
