#pragma once

#include "jobs/chat/ChatBridgeContext.h"
#include "jobs/chat/ChatCallbacks.h"
#include "jobs/chat/ChatPageStart.h"
#include "jobs/chat/ChatSignals.h"
#include "model/conversation/WebViewMessage.h"
#include "widgets/web/bridge/PageBridge.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWebEngineLoadingInfo>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <optional>

namespace tarvik::jobs {

// The inputs a host gives the chat page each time its state changes.
struct ChatPageInputs {
    QString conversationId;
    int refreshTrigger = 0;
    std::optional<model::WebViewMessage> pendingMessage;
    std::optional<QString> initialAsk;
    std::optional<WebViewRefreshSignal> refreshSignal;
    std::optional<WebViewStopSignal> stopSignal;
    std::optional<WebViewScrollSignal> scrollSignal;
    std::optional<QString> pendingMessageSceneId;
    // The application's appearance; the page's colours follow it, also when it changes.
    bool dark = false;
};

// The chat page of one web view: hands the page its start script and address, applies the host's
// changing inputs once each, answers the page's messages and navigations, retries a failed load
// once and reloads after a crash. The web view itself lives in QML: the bridge asks it, through
// signals, to load, reload, stop and run scripts, and it reports back through the invokables.
// Messages are taken only from the main frame of the server's own origin. Main thread.
class ChatBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its host")
    Q_PROPERTY(QString startScript READ startScript NOTIFY startScriptChanged)
    Q_PROPERTY(QString serverOrigin READ serverOrigin CONSTANT)

  public:
    ChatBridge(ChatBridgeContext context, QObject* parent = nullptr);
    ~ChatBridge() override;

    // The first showing: gathers the start script for `inputs` and loads the page.
    void make(const ChatPageInputs& inputs);
    // Applies the host's inputs: a new conversation or trigger reloads, a new message, refresh, stop
    // or scroll goes into the page once per id.
    void update(const ChatPageInputs& inputs);
    void setCallbacks(ChatCallbacks callbacks) { m_callbacks = std::move(callbacks); }
    // While the page waits in the cache nothing reaches the host that gave it up.
    void detachCallbacks() { m_callbacks = {}; }
    // Tells a new host what the page reached while it waited: ready, then the streaming state.
    void reportRestoredState();
    // The page leaves for good: nothing more is loaded or run, waiting calls end undelivered.
    void retire();

    QString startScript() const { return m_startScript; }
    QString serverOrigin() const;
    const std::optional<QString>& lastConversationId() const { return m_lastConversationId; }
    bool isReady() const { return m_isReady; }
    bool wasStreaming() const { return m_wasStreaming; }
    bool didAutoRetryLoad() const { return m_didAutoRetryLoad; }
    const QUrl& lastLoadedURL() const { return m_lastLoadedURL; }

    // --- what the web view reports ------------------------------------------------------------
    // A message posted to a handler: only "tarvik", only from the main frame of the server's origin.
    Q_INVOKABLE void receiveMessage(const QString& handler, const QString& bodyJson, bool isMainFrame,
                                    const QString& origin);
    // Whether to follow a navigation. A link the user follows goes to the host instead, as does a
    // main-frame navigation to another origin that the bridge did not start.
    Q_INVOKABLE bool acceptNavigation(const QUrl& url, bool linkActivated, bool isMainFrame);
    // The end of a main-frame load: succeeded, an HTTP status of 400 or more, cancelled (aborted), or
    // failed with the view's own error.
    Q_INVOKABLE void loadSucceeded();
    Q_INVOKABLE void loadHttpError(int status, const QUrl& url, bool isMainFrame);
    Q_INVOKABLE void loadFailed(const QString& domain, int code, const QString& description, bool aborted,
                                bool provisional);
    Q_INVOKABLE void renderProcessTerminated();
    // The value of a script the bridge asked to run (`scriptRequested`).
    Q_INVOKABLE void scriptFinished(int callId, const QVariant& result);
    // Follows the web view's reports of its loads (in C++: QML cannot take the record).
    void watchLoads(QObject* view);
    void pageLoadingChanged(const QWebEngineLoadingInfo& info);
    // The view's address changed: the page bridge hears senders of its origin only.
    Q_INVOKABLE void followPageUrl(const QUrl& url);
    void setPageBridge(widgets::web::PageBridge* pageBridge) { m_pageBridge = pageBridge; }

  Q_SIGNALS:
    void startScriptChanged();
    void loadRequested(const QUrl& url);
    void reloadRequested();
    void stopRequested();
    void scriptRequested(int callId, const QString& script);

  private:
    void loadChatPage();
    void runCall(const struct ChatPageCall& call);
    int requestScript(const QString& script, std::function<void(const QVariant&)> done);
    QCoro::Task<bool> deliverScript(QString script);
    bool handleNavigationFailure(const QString& domain, int code, bool aborted);
    QCoro::Task<void> retryLater(QUrl url);

    ChatBridgeContext m_context;
    ChatCallbacks m_callbacks;
    ChatPageInputs m_inputs;
    QString m_startScript;
    ChatStartValues m_startValues; // as gathered when the page was made
    bool m_made = false;
    std::optional<QString> m_lastConversationId;
    int m_lastRefreshTrigger = 0;
    std::optional<QString> m_lastSentMessageId;
    // A message given before the page reported ready: a page still loading would drop it, so it is
    // sent once, when the page is ready.
    std::optional<model::WebViewMessage> m_heldMessage;
    std::optional<QString> m_lastRefreshSignalId;
    std::optional<QString> m_lastStopSignalId;
    std::optional<QString> m_lastScrollSignalId;
    bool m_isReady = false;
    bool m_wasStreaming = false;
    bool m_didAutoRetryLoad = false;
    bool m_retired = false;
    QUrl m_lastLoadedURL;
    QUrl m_navigatingTo; // the address the bridge itself asked for last
    QPointer<widgets::web::PageBridge> m_pageBridge;
    int m_nextScriptId = 1;
    std::map<int, std::function<void(const QVariant&)>> m_scripts;
};

} // namespace tarvik::jobs
