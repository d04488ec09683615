import QtQuick
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Scene

// One cell drawn by its experience page: the page background, then the page once it is ready. The
// owner sizes it. Without the browser engine (or before the program set experiences up) only the
// background shows.
Item {
    id: root
    property string experience: "tarvik/todolist"
    property widgetAsset asset
    property string sceneId
    property bool editable: false
    property int size: WidgetSize.Medium
    property bool fullscreen: false
    readonly property alias host: host
    // The page's web view, once it is there.
    readonly property Item view: webView.item
    signal openRequested()

    Rectangle {
        anchors.fill: parent
        color: Theme.dark ? "#1E1C16" : "#F2EEE5"
    }

    ExperienceHost {
        id: host
        experience: root.experience
        asset: root.asset
        sceneId: root.sceneId
        editable: root.editable
        size: root.size
        fullscreen: root.fullscreen
        dark: Theme.dark
        onOpenRequested: root.openRequested()
    }

    Loader {
        id: webView
        objectName: "experienceWebView"
        anchors.fill: parent
        source: WebWidgets.available && host.available
                ? WebWidgets.enginePage("qrc:/qt/qml/Tarvik/Widgets/ExperienceWebView.qml") : ""
        onLoaded: item.host = host
    }

    // An edit made just before the cell leaves the screen is saved.
    Component.onDestruction: host.flush()
}
