import QtQuick
import Tarvik.Jobs

// The job page's conversation: the chat page of the page's job, with every event of the chat page
// handed to the page's model.
JobConversationView {
    id: host
    property JobPageModel page: null
    conversationId: host.page ? host.page.jobId : ""
    sceneId: host.page ? host.page.sceneId : ""
    refreshTrigger: host.page ? host.page.refreshTrigger : 0
    onPageChanged: if (host.conversation && host.page) host.conversation.followPage(host.page)
    Component.onCompleted: if (host.conversation && host.page) host.conversation.followPage(host.page)

    Connections {
        target: host.conversation
        enabled: host.page !== null
        function onPageReady() { host.page.onReady() }
        function onJobCreated(jobId) { host.page.onJobCreated(jobId) }
        function onTitleReported(title) { host.page.onTitleChange(title) }
        function onTokenUsageReported(input, output, total, cost) { host.page.onTokenUsageChange(input, output, total, cost) }
        function onStreamingReported(streaming) { host.page.onStreamingChange(streaming) }
        function onStartJobWithSummaryRequested(summary, jobId) { host.page.onStartJobWithSummary(summary, jobId) }
        function onLinkTapped(url) { host.page.onLinkTap(url) }
        function onRetryRequested() { host.page.onRetry() }
        function onAssetPreviewRequested(assetId) { host.page.onOpenAssetPreview(assetId) }
        function onCopied(text) { host.page.onCopy(text) }
        function onLoadFailed(description) { host.page.onLoadError(description) }
        function onScrollToBottomRequested() { host.page.onScrollToBottom() }
        function onNearBottomChanged() { host.page.isNearBottom = host.conversation.nearBottom }
    }
}
