import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Jobs

// One job's conversation: the server's chat page on the app's background, a button back to the end
// of the conversation, the load-error overlay, the credential sheet and the image viewer. The host
// sets the job (or "new") and follows `conversation`'s signals.
Item {
    id: root
    property string conversationId
    property string sceneId
    property int refreshTrigger: 0
    readonly property QtObject conversation: ChatPages.available ? ChatPages.makeConversation(root) : null

    Binding { target: root.conversation; property: "conversationId"; value: root.conversationId; when: root.conversation !== null }
    Binding { target: root.conversation; property: "sceneId"; value: root.sceneId; when: root.conversation !== null }
    Binding { target: root.conversation; property: "refreshTrigger"; value: root.refreshTrigger; when: root.conversation !== null }
    // The page's colours follow the application's appearance (the browser engine's own colour
    // scheme does not).
    Binding { target: root.conversation; property: "dark"; value: Theme.dark; when: root.conversation !== null }

    Rectangle {
        anchors.fill: parent
        color: Theme.dark ? "#17150F" : "#EAE5DA"
    }

    Item {
        id: webHost
        anchors.fill: parent
    }

    // The web view belongs to the cache of recent pages, which made it (and its handlers) in a
    // context of its own: it outlives this item, and the next view of the job takes it as it is.
    function mountWebView() {
        if (!root.conversation || webHost.children.length > 0)
            return;
        root.conversation.mountView(webHost, ChatPages.profile());
    }

    Connections {
        target: root.conversation
        function onMountedChanged() { if (root.conversation.mounted) root.mountWebView() }
    }
    Component.onCompleted: {
        if (!root.conversation)
            return;
        root.conversation.appear();
        if (root.conversation.mounted)
            root.mountWebView();
    }
    Component.onDestruction: {
        if (!root.conversation)
            return;
        // The page goes to the cache of recent pages: it must outlive this item.
        for (let i = webHost.children.length - 1; i >= 0; --i) {
            const view = webHost.children[i];
            view.visible = false;
            view.parent = null;
        }
        root.conversation.disappear();
    }

    JobScrollToBottomButton {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        visible: root.conversation !== null && !root.conversation.nearBottom
        onClicked: root.conversation.scrollToBottom()
    }

    JobWebViewLoadErrorOverlay {
        anchors.fill: parent
        visible: root.conversation !== null && root.conversation.hasLoadError
        onRetry: root.conversation.retry()
    }

    CredentialRequestSheet {
        request: root.conversation ? root.conversation.credentialRequest : null
        onDismissed: if (root.conversation) root.conversation.closeCredentials()
    }

    ImageViewerSheet {
        id: images
        conversation: root.conversation
        urls: root.conversation ? root.conversation.imageUrls : []
        currentIndex: root.conversation ? root.conversation.imageStartIndex : 0
        onDismissed: if (root.conversation) root.conversation.closeImages()
        Connections {
            target: root.conversation
            function onImagesChanged() {
                if (root.conversation.showingImages)
                    images.open();
                else
                    images.close();
            }
        }
    }
}
