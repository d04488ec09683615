import QtQuick
import QtWebEngine
import Tarvik.Widgets
import Tarvik.WebEngine

// One page of a web widget: its address resolved, the web view with its bridge, and the loading
// cover until the bridge reports the end of the first navigation.
Item {
    id: root
    property string urlString
    property bool isInteractive: false
    property string assetId: ""
    property bool hostsChrome: false
    property bool selectionEnabled: false
    property var selectedAnchors: []
    property var translateLanguage: null
    property string refreshToken: ""
    property var anchorTap: null           // function(anchor, name, targetAssetId)

    readonly property var resolved: WebWidgets.resolvePage(urlString, assetId, hostsChrome)
    readonly property bool loading: bridge.loading || !started
    property bool started: false

    WebInvalidAddress {
        anchors.fill: parent
        visible: !root.resolved.valid
    }

    WidgetWebBridge {
        id: bridge
        url: root.resolved.url
        interactive: root.isInteractive
        assetId: root.assetId
        hostsChrome: root.resolved.hostsChrome
        selectionEnabled: root.selectionEnabled
        selectedAnchors: root.selectedAnchors
        translateLanguage: root.translateLanguage
        refreshToken: root.refreshToken
        onLoadingChanged: if (!loading) root.started = true
        onAnchorTapped: (anchor, name, target) => { if (root.anchorTap) root.anchorTap(anchor, name, target) }
    }

    Loader {
        anchors.fill: parent
        active: root.resolved.valid && WebWidgets.available
        sourceComponent: WebEngineView {
            id: web
            profile: WebWidgets.profile
            backgroundColor: WebStyle.pageBackground
            onFileDialogRequested: (request) => bridge.answerFileDialog(request)
            Component.onCompleted: bridge.attach(web)
            Component.onDestruction: bridge.tearDown()
            // A wheel the page cannot scroll with goes on to the scene around the cell.
            PageWheelPass { view: web }
        }
    }

    WebLoadingOverlay {
        objectName: "webLoadingOverlay"
        anchors.fill: parent
        visible: root.resolved.valid && opacity > 0
        opacity: root.loading ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 400; easing.type: Easing.OutQuad } }
    }
}
