import QtQuick
import Tarvik.Kit
import Tarvik.Jobs

// A job page that makes its own model once it knows its scene and job: the piece the shell's
// hosts load. The job dock sets `dock` (its model: scene, job, expansion, toggle and close); the
// tray panel sets `closer` (its view, which closes the card); the navigation stack sets sceneId
// and jobId and `closer` to what pops it.
Item {
    id: host
    property string sceneId
    property string jobId
    // "page", "stack" (a full page in a narrow window's stack), "card" or "panel"; a page in the
    // dock is "docked" whatever this says.
    property string kind: "page"
    property var dock: null
    property var closer: null
    readonly property string hostKind: host.dock ? "docked" : host.kind
    readonly property var hostObject: host.dock ?? host.closer
    // Set by the compact stack for scheduled jobs, which have pages of their own.
    property bool scheduled: false
    // The chat page of the job wherever chat pages can be made (the program); a stand-in elsewhere.
    property Component chatHost: ChatPages.available ? conversation : null
    // The job composer wherever composers can be made (the program); a stand-in elsewhere.
    property Component composer: ComposerPages.available ? followUpComposer : null
    property JobPageModel model: null
    signal closed()

    Component {
        id: conversation
        JobChatHost {}
    }
    Component {
        id: followUpComposer
        JobFollowUpComposer {}
    }

    readonly property string effectiveSceneId: host.dock ? host.dock.sceneId : host.sceneId
    readonly property string effectiveJobId: host.dock ? host.dock.jobId : host.jobId

    // A page taken down before its deferred build runs makes no model (a new job's first message
    // would go with it).
    property bool ending: false
    Component.onDestruction: host.ending = true

    function build() {
        if (host.ending || host.model !== null || !JobPages.available)
            return;
        if (host.effectiveSceneId.length === 0 || host.effectiveJobId.length === 0)
            return;
        host.model = JobPages.makePage(host, host.effectiveSceneId, host.effectiveJobId, host.hostKind,
                                       host.hostObject, host.dock ? host.dock.expanded : false);
    }
    // A change of layout moves the page to another host (the dock, the stack of pages): the model
    // takes its form and actions and keeps everything else.
    function rehost() {
        if (host.model !== null && !host.ending)
            JobPages.rehost(host.model, host.hostKind, host.hostObject, host.dock ? host.dock.expanded : false);
    }
    onHostKindChanged: host.rehost()
    onHostObjectChanged: host.rehost()
    Component.onCompleted: Qt.callLater(host.build)
    onEffectiveSceneIdChanged: Qt.callLater(host.build)
    onEffectiveJobIdChanged: Qt.callLater(host.build)

    Binding {
        target: host.model
        when: host.model !== null && host.dock !== null
        property: "isExpanded"
        value: host.dock ? host.dock.expanded : false
    }
    // The dock's toggle is offered only where it acts (the rail fits the window).
    Binding {
        target: host.model
        when: host.model !== null && host.dock !== null
        property: "canToggleExpanded"
        value: host.dock ? host.dock.canToggleExpanded : false
    }
    Connections {
        target: host.model
        function onClosed() { host.closed() }
    }

    Loader {
        anchors.fill: parent
        active: host.model !== null
        sourceComponent: JobPage {
            page: host.model
            chatHost: host.chatHost
            composer: host.composer
        }
    }
}
