import QtQuick
import Tarvik.Kit
import Tarvik.Widgets
import Tarvik.Scene

// A note drawn and edited by the server's note page, standing under the note editor: every message
// the page posts goes to the editor, and the editor's scripts and text go to the page. The editor
// loads it by its address (the cells do not link the scene).
Item {
    id: root
    property widgetAsset asset
    property string sceneId
    signal message(var message)

    function runScript(script) { page.host.runScript(script) }
    function setMarkdown(markdown) { page.host.setMarkdown(markdown) }
    // Keys go to the page (its own focus script puts them in its text).
    function takeFocus() { if (page.view) page.view.forceActiveFocus() }

    objectName: "noteExperiencePage"

    AssetExperienceHost {
        id: page
        anchors.fill: parent
        experience: "tarvik/note"
        asset: root.asset
        sceneId: root.sceneId
        editable: true
        fullscreen: true
    }
    Connections {
        target: page.host
        function onPageMessage(message) { root.message(message) }
    }
}
