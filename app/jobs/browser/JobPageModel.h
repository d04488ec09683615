#pragma once

#include "jobs/browser/JobAnchorChips.h"
#include "jobs/browser/JobPageActions.h"
#include "jobs/browser/JobPageLoader.h"
#include "jobs/browser/JobPageServices.h"

#include "kit/toast/ToastState.h"
#include "model/assets/Agent.h"
#include "model/conversation/Conversation.h"
#include "model/conversation/WebViewMessage.h"
#include "model/workspace/Job.h"
#include "model/workspace/ScheduleConfig.h"
#include "model/workspace/TKScene.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::jobs::browser {

// Where a page is shown and how its host closes it. The dock passes its expansion and both
// actions; the tray panel's card only a close; a card on the scene page and a page of the
// navigation stack nothing (the stack pops through `dismiss`).
struct JobPageHost {
    bool isDocked = false;
    bool isCard = false;
    bool isExpanded = false;
    std::function<void()> onToggleExpanded;
    std::function<void()> onClose;
    // The close action of a floating sheet that holds the page (first choice when set).
    std::function<void()> sheetClose;
    // Ends the presentation (pops a pushed page).
    std::function<void()> dismiss;
    // A full page where jobs open in place of the dock (a narrow window's stack): its "new" waits
    // for the first message, as the dock's does, rather than closing at once.
    bool isStacked = false;
};

// A one-shot request to the chat page: a new id makes the host act once.
struct ChatSignal {
    QString id;
    bool operator==(const ChatSignal&) const = default;
};

// The page of one job of a scene: its state from construction on, the follow-up draft of each job,
// the job the chat page creates for "new", the chat page's events and the follow-up composer's
// actions. It owns what loads and refreshes the job while it is shown, the anchor chips and the
// actions menu, and forwards their properties to QML. The chat page host and the composer sit in
// slots of the page's QML and reach it only through the invokables below, so every rule here runs
// without them. Main thread.
class JobPageModel : public QObject, private JobPageActions::Host, private JobPageLoader::Host {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by JobPages")
    Q_PROPERTY(QString sceneId READ sceneId CONSTANT)
    Q_PROPERTY(QString jobId READ jobId NOTIFY jobIdChanged)
    Q_PROPERTY(bool isDocked READ isDocked NOTIFY hostChanged)
    Q_PROPERTY(bool isCard READ isCard NOTIFY hostChanged)
    Q_PROPERTY(bool isExpanded READ isExpanded WRITE setIsExpanded NOTIFY isExpandedChanged)
    // Whether the host's expand toggle acts now (the dock's rail fits the window); the host keeps
    // it current.
    Q_PROPERTY(bool canToggleExpanded READ canToggleExpanded WRITE setCanToggleExpanded NOTIFY
                   canToggleExpandedChanged)
    Q_PROPERTY(bool hasJob READ hasJob NOTIFY jobChanged)
    Q_PROPERTY(QString title READ title NOTIFY jobChanged)
    Q_PROPERTY(bool isLoadingMessages READ isLoadingMessages NOTIFY loadingChanged)
    Q_PROPERTY(QString inputText READ inputText WRITE setInputText NOTIFY inputTextChanged)
    Q_PROPERTY(int refreshTrigger READ refreshTrigger NOTIFY chatSignalsChanged)
    Q_PROPERTY(QString refreshSignalId READ refreshSignalId NOTIFY chatSignalsChanged)
    Q_PROPERTY(QString stopSignalId READ stopSignalId NOTIFY chatSignalsChanged)
    Q_PROPERTY(QString scrollSignalId READ scrollSignalId NOTIFY chatSignalsChanged)
    Q_PROPERTY(QString pendingMessageId READ pendingMessageId NOTIFY chatSignalsChanged)
    Q_PROPERTY(QString initialAsk READ initialAsk NOTIFY chatSignalsChanged)
    Q_PROPERTY(bool isStreaming READ isStreaming NOTIFY chatStateChanged)
    Q_PROPERTY(bool isReady READ isReady NOTIFY chatStateChanged)
    Q_PROPERTY(bool isNearBottom READ isNearBottom WRITE setIsNearBottom NOTIFY chatStateChanged)
    Q_PROPERTY(QString loadError READ loadErrorText NOTIFY chatStateChanged)
    Q_PROPERTY(QString followUpAgentId READ followUpAgentIdText NOTIFY followUpChanged)
    Q_PROPERTY(bool createsJob READ createsJob NOTIFY jobIdChanged)
    Q_PROPERTY(QVariantList anchors READ anchorList NOTIFY anchorsChanged)
    Q_PROPERTY(QVariantList menu READ menu NOTIFY menuChanged)
    Q_PROPERTY(tarvik::kit::ToastState* toast READ toastState CONSTANT)
    Q_PROPERTY(bool showingJobMovePicker READ showingJobMovePicker WRITE setShowingJobMovePicker NOTIFY
                   sheetsChanged)
    Q_PROPERTY(bool reportingJob READ reportingJob WRITE setReportingJob NOTIFY sheetsChanged)
    Q_PROPERTY(
        bool showingAssetBrowser READ showingAssetBrowser WRITE setShowingAssetBrowser NOTIFY sheetsChanged)
    Q_PROPERTY(QString assetBrowserInitialProvider READ assetBrowserProviderText NOTIFY sheetsChanged)
    Q_PROPERTY(QString shareLink READ shareLinkText NOTIFY shareLinkChanged)

  public:
    // A page of "new" starts with the first message it was opened for, if any (the composer's,
    // handed over with the request that opened the page); a page of a real job looks the job up in
    // the store. Nothing else starts until appear().
    JobPageModel(JobPageServices services, QString sceneId, QString jobId, JobPageHost host,
                 std::optional<model::WebViewMessage> firstMessage = std::nullopt, QObject* parent = nullptr);
    ~JobPageModel() override;

    // --- state -----------------------------------------------------------------------------------
    const QString& sceneId() const { return m_sceneId; }
    const QString& jobId() const override { return m_jobId; }
    bool isDocked() const { return m_host.isDocked; }
    // The page moved to another host (the dock, the stack of pages): its form and actions are that
    // host's from now on; everything the page holds stays.
    void setHost(JobPageHost host);
    bool isCard() const { return m_host.isCard; }
    bool isExpanded() const { return m_host.isExpanded; }
    void setIsExpanded(bool value);
    bool canToggleExpanded() const { return bool(m_host.onToggleExpanded) && m_canToggleExpanded; }
    void setCanToggleExpanded(bool value);
    const std::optional<model::Job>& job() const override { return m_job; }
    bool hasJob() const override { return m_job.has_value(); }
    // The job's title, else the conversation's when not empty, else "New Job".
    QString title() const;
    const model::Conversation& conversation() const override { return m_conversation; }
    const std::optional<QString>& chatError() const { return m_chatError; }
    const model::Agent& selectedAgent() const override { return m_selectedAgent; }
    const model::Agent& chatAgent() const { return m_chatAgent; }
    bool userPickedAgent() const { return m_userPickedAgent; }
    bool isLoadingMessages() const { return m_isLoadingMessages; }
    const QString& inputText() const { return m_inputText; }
    void setInputText(const QString& text);
    const QSet<QString>& selectedAssetIds() const { return m_selectedAssetIds; }
    const QSet<QString>& chatSelectedAssetIds() const { return m_chatSelectedAssetIds; }
    void setSelectedAssetIds(QSet<QString> ids);
    int refreshTrigger() const { return m_refreshTrigger; }
    const std::optional<ChatSignal>& refreshSignal() const { return m_refreshSignal; }
    const std::optional<ChatSignal>& stopSignal() const { return m_stopSignal; }
    const std::optional<ChatSignal>& scrollSignal() const { return m_scrollSignal; }
    QString refreshSignalId() const { return m_refreshSignal ? m_refreshSignal->id : QString(); }
    QString stopSignalId() const { return m_stopSignal ? m_stopSignal->id : QString(); }
    QString scrollSignalId() const { return m_scrollSignal ? m_scrollSignal->id : QString(); }
    const std::optional<model::WebViewMessage>& pendingMessage() const { return m_pendingMessage; }
    const std::optional<model::WebViewMessage>& pendingInitialMessage() const {
        return m_pendingInitialMessage;
    }
    QString pendingMessageId() const { return m_pendingMessage ? m_pendingMessage->id : QString(); }
    // The text of the first message, else of the message being sent.
    QString initialAsk() const;
    bool isStreaming() const { return m_isStreaming; }
    bool isReady() const { return m_isReady; }
    bool isNearBottom() const { return m_isNearBottom; }
    void setIsNearBottom(bool value);
    const std::optional<QString>& loadError() const override { return m_loadError; }
    QString loadErrorText() const { return m_loadError.value_or(QString()); }
    const std::optional<model::TokenUsage>& lastTokenUsage() const override { return m_lastTokenUsage; }
    bool wasOnline() const { return m_loader.wasOnline(); }
    bool isRefreshingJob() const { return m_loader.isRefreshingJob(); }
    const std::optional<model::TKDate>& lastHardRefreshAt() const { return m_loader.lastHardRefreshAt(); }
    bool hasHydratedNativeJob() const { return m_loader.hasHydrated(); }
    const std::vector<model::AnchorRef>& anchors() const { return m_anchors.anchors(); }
    QVariantList anchorList() const { return m_anchors.list(); }
    void setAnchors(std::vector<model::AnchorRef> anchors);
    const std::optional<QString>& focusAnchorAssetId() const { return m_anchors.focusAnchorAssetId(); }
    kit::ToastState* toastState() { return &m_toast; }
    bool showingJobMovePicker() const { return m_actions.showingJobMovePicker(); }
    void setShowingJobMovePicker(bool value) { m_actions.setShowingJobMovePicker(value); }
    bool reportingJob() const { return m_actions.reportingJob(); }
    void setReportingJob(bool value) { m_actions.setReportingJob(value); }
    bool showingAssetBrowser() const { return m_actions.showingAssetBrowser(); }
    void setShowingAssetBrowser(bool value) { m_actions.setShowingAssetBrowser(value); }
    const std::optional<QString>& assetBrowserInitialProvider() const {
        return m_actions.assetBrowserInitialProvider();
    }
    QString assetBrowserProviderText() const { return assetBrowserInitialProvider().value_or(QString()); }
    const std::optional<QString>& selectedImageRequest() const { return m_selectedImage; }
    QString shareLinkText() const { return m_actions.shareLink().toString(); }

    // The page's scene (a placeholder when the store does not hold it) and its world.
    model::TKScene scene() const override;
    std::optional<model::TKScene> world() const override;

    // --- follow-up settings --------------------------------------------------------------------
    std::optional<QString> followUpAgentId() const;
    QString followUpAgentIdText() const { return followUpAgentId().value_or(QString()); }
    bool createsJob() const;

    // --- lifecycle -----------------------------------------------------------------------------
    // The page came on screen / went away.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    // The application became active again.
    Q_INVOKABLE void applicationActivated() { m_loader.applicationActivated(); }
    void restoreFollowUpDraft(const std::optional<QString>& jobId, bool onlyIfEmpty);
    void setJobId(const QString& jobId);

    // --- chat page events ----------------------------------------------------------------------
    Q_INVOKABLE void onReady();
    Q_INVOKABLE void onJobCreated(const QString& jobId);
    Q_INVOKABLE void onTitleChange(const QString& title);
    Q_INVOKABLE void onTitleUpdated(const QString& jobId, const QString& title);
    Q_INVOKABLE void onTokenUsageChange(qint64 inputTokens, qint64 outputTokens, qint64 totalTokens,
                                        double cost);
    Q_INVOKABLE void onStreamingChange(bool streaming);
    Q_INVOKABLE void onStartJobWithSummary(const QString& summary, const QString& jobId);
    Q_INVOKABLE void onLinkTap(const QString& link);
    Q_INVOKABLE void onRetry();
    Q_INVOKABLE void onImageTap(const QString& payload);
    Q_INVOKABLE void onOpenAssetPreview(const QString& assetId);
    Q_INVOKABLE void onCopy(const QString&) {}
    Q_INVOKABLE void onLoadError(const QString& error);
    Q_INVOKABLE void onScrollToBottom();

    // --- follow-up composer --------------------------------------------------------------------
    void send(const model::WebViewMessage& message);
    // A follow-up of the typed text with the current chips and agent (what the composer slot's
    // stand-in sends).
    Q_INVOKABLE void sendText(const QString& text);
    Q_INVOKABLE void stop();
    void agentChanged(const model::Agent& agent, bool byUser);

    // --- anchors -------------------------------------------------------------------------------
    void consumePendingAnchors();
    void prependAnchor(const QString& assetId);
    void syncFocusAnchor(const std::optional<QString>& focusedId);
    Q_INVOKABLE void removeAnchor(int index);

    // --- chrome and actions menu ---------------------------------------------------------------
    Q_INVOKABLE void closePage() override;
    Q_INVOKABLE void toggleExpanded();
    // Sections of [{action, title, symbol, destructive, arg}] or [{text}] lines, separated by
    // {divider: true}; empty while no job is held.
    QVariantList menu() const {
        m_menuRead = m_actions.menu();
        return m_menuRead;
    }
    Q_INVOKABLE void menuAction(const QString& action, const QString& argument = {}) {
        m_actions.menuAction(action, argument);
    }
    Q_INVOKABLE void copyShareLink() { m_actions.copyShareLink(); }
    Q_INVOKABLE void emailShareLink() { m_actions.emailShareLink(); }
    Q_INVOKABLE void clearShareLink() { m_actions.clearShareLink(); }

  Q_SIGNALS:
    void jobIdChanged();
    void isExpandedChanged();
    void hostChanged();
    void canToggleExpandedChanged();
    void jobChanged();
    void loadingChanged();
    void inputTextChanged();
    void chatSignalsChanged();
    void chatStateChanged();
    void followUpChanged();
    void anchorsChanged();
    void menuChanged();
    void sheetsChanged();
    void shareLinkChanged();
    void conversationChanged();
    void selectionChanged();
    void imageRequested();
    // The host is to close the page (after the host's own close action ran).
    void closed();

  private:
    void setJob(std::optional<model::Job> job);
    void setLoadingMessages(bool value);
    void setConversation(model::Conversation conversation);
    void setChatError(std::optional<QString> error);
    void setLoadError(std::optional<QString> error);
    void setRefreshSignal();
    void bumpRefreshTrigger();
    void storeChanged();
    // Tells the menu only when its entries differ from those last read: an open menu makes its rows
    // again on each notice, and the keyboard's place in it would go with them on every store change.
    void menuMayHaveChanged();
    // What the loader hands over.
    void refreshChat() override;
    void serverAnswered() override;
    void conversationLoaded(const model::Conversation& conversation) override;
    void jobLoaded(model::Job job) override;
    void cachedConversationLoaded(model::Conversation conversation, model::Job job) override;
    void nothingLoaded() override;

    JobPageServices m_services;
    QString m_sceneId;
    JobPageHost m_host;
    QString m_jobId;
    model::Conversation m_conversation;
    std::optional<QString> m_chatError;
    model::Agent m_chatAgent;
    QSet<QString> m_chatSelectedAssetIds;
    std::optional<model::Job> m_job;
    model::Agent m_selectedAgent;
    bool m_userPickedAgent = false;
    bool m_isLoadingMessages = false;
    QString m_inputText;
    QSet<QString> m_selectedAssetIds;
    std::optional<QString> m_selectedImage;
    int m_refreshTrigger = 0;
    std::optional<model::WebViewMessage> m_pendingMessage;
    std::optional<ChatSignal> m_refreshSignal;
    std::optional<ChatSignal> m_stopSignal;
    bool m_isStreaming = false;
    std::optional<model::TokenUsage> m_lastTokenUsage;
    mutable QVariantList m_menuRead; // the entries as `menu` last gave them
    bool m_isReady = false;
    bool m_isNearBottom = true;
    std::optional<ChatSignal> m_scrollSignal;
    kit::ToastState m_toast;
    JobPageActions m_actions;
    JobPageLoader m_loader;
    std::optional<QString> m_loadError;
    JobAnchorChips m_anchors;
    std::optional<model::WebViewMessage> m_pendingInitialMessage;
    QStringList m_sceneAssetIds;
    bool m_canToggleExpanded = true;
    bool m_shown = false;
};

} // namespace tarvik::jobs::browser
