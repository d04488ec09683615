import QtQuick
import Tarvik.Jobs

// The job page's composer: follow-ups of the page's job (or the first message of a new one). Its
// text, chips and selection are the page's, so each job keeps its own draft.
Item {
    id: root
    // Set by the page's composer slot.
    property JobPageModel page: null
    property JobComposerModel composer: null
    implicitHeight: view.item ? view.item.implicitHeight : 0

    onPageChanged: {
        const old = root.composer;
        root.composer = ComposerPages.available && root.page !== null
            ? ComposerPages.makeFollowUpComposer(root, root.page) : null;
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
