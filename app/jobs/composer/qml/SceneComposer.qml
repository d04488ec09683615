import QtQuick
import Tarvik.Jobs

// The scene page's job composer: new jobs start in the page's scene and open on the page. A new
// scene on the same page gets a composer of its own.
Item {
    id: root
    // The hosting scene page's model (it offers sceneId and selectJob).
    property QtObject page: null
    property JobComposerModel composer: null
    readonly property string sceneId: root.page ? root.page.sceneId : ""
    implicitHeight: view.item ? view.item.implicitHeight : 0

    onSceneIdChanged: {
        const old = root.composer;
        root.composer = ComposerPages.available && root.sceneId.length > 0
            ? ComposerPages.makeSceneComposer(root, root.page, root.sceneId) : null;
        if (old)
            ComposerPages.release(old);
    }
    Loader {
        id: view
        anchors.fill: parent
        active: root.composer !== null
        sourceComponent: JobComposerView { composer: root.composer }
    }
}
