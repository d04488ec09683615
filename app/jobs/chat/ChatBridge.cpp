/*
 * Connects a chat web page to its host: it decides which address the view loads, runs scripts in
 * the page, and turns the page's messages into callbacks. make sets the start script and begins
 * the first load; update then compares new inputs with the last ones seen and loads or calls only
 * for what changed. The view is driven by signals and answers through scriptFinished,
 * pageLoadingChanged, acceptNavigation and receiveMessage. m_isReady decides whether a message is
 * sent or held, and m_lastLoadedURL is what retries and reloads go back to. retire ends all of
 * this for good.
 */
#include "jobs/chat/ChatBridge.h"

#include "jobs/chat/ChatPageAddress.h"
#include "jobs/chat/ChatPageCalls.h"
#include "jobs/chat/ChatPageMessages.h"
#include "jobs/chat/LocalToolRelay.h"
#include "model/async/Launch.h"
#include "model/async/Signals.h"
#include "model/coding/CodingJSON.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "widgets/web/bridge/PageBridge.h"

#include <QTimer>

#include <utility>

namespace tarvik::jobs {

namespace {

const QString source = QStringLiteral("ChatWebView");

// Waits for one script's value; goes away (ending the wait undelivered) when the bridge does.
class ScriptWait : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    // Filled in before finished is emitted, since the waiting coroutine reads it as soon as it
    // resumes.
    QVariant result;
  Q_SIGNALS:
    void finished();
};

// Hands a web view's load reports to the bridge; apart from it, so that QML never sees the record.
class LoadWatcher : public QObject {
    Q_OBJECT
  public:
    explicit LoadWatcher(ChatBridge* bridge)
        : QObject(bridge)
        , m_bridge(bridge) {}
  public Q_SLOTS:
    void changed(const QWebEngineLoadingInfo& info) { m_bridge->pageLoadingChanged(info); }

  private:
    // A plain pointer is enough here: the watcher is the bridge's child and is destroyed with it.
    ChatBridge* m_bridge;
};

} // namespace

ChatBridge::ChatBridge(ChatBridgeContext context, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context)) {}

ChatBridge::~ChatBridge() = default;

QString ChatBridge::serverOrigin() const {
    return m_context.serverBase ? serverOriginOf(m_context.serverBase()) : QString();
}

void ChatBridge::make(const ChatPageInputs& inputs) {
    m_inputs = inputs;
    // The id is the bridge's once its page starts loading (loadChatPage): an address that does not
    // parse loads nothing and leaves the bridge as it was.
    ChatStartValues values = m_context.startValues ? m_context.startValues() : ChatStartValues{};
    // A token from the provider replaces the one in the start values; without one, theirs stays.
    if (const auto token = m_context.token ? m_context.token() : std::nullopt)
        values.token = *token;
    // The opening question belongs to a job not yet created. For any other conversation it is
    // cleared, even if startValues supplied one.
    values.pendingAsk = inputs.conversationId == u"new" ? inputs.initialAsk.value_or(QString()) : QString();
    values.dark = inputs.dark;
    m_startValues = values;
    // From here on update may rebuild the start script, because m_startValues now holds real
    // values.
    m_made = true;
    m_startScript = guardedChatStartScript(values, serverOrigin());
    // Announced before the load begins, so that the view can have the script in place when the
    // page starts.
    Q_EMIT startScriptChanged();
    loadChatPage();
}

void ChatBridge::loadChatPage() {
    if (m_retired)
        return;
    const QString& conversationId = m_inputs.conversationId;
    QString sceneId;
    // A scene is named only for a new job: the one the pending message came with, else the current
    // one. For an existing conversation it stays empty.
    if (conversationId == u"new")
        sceneId = m_inputs.pendingMessageSceneId
                      ? *m_inputs.pendingMessageSceneId
                      : (m_context.currentSceneId ? m_context.currentSceneId() : QString());
    // Clock seconds become whole milliseconds, so 12.5 s gives 12500; without a clock the value is
    // 0.
    const qint64 nowMs =
        m_context.clock ? static_cast<qint64>(m_context.clock->now().unixSeconds() * 1000) : 0;
    const auto address =
        chatPageAddress(m_context.serverBase ? m_context.serverBase() : QString(), conversationId, sceneId,
                        m_context.token ? m_context.token() : std::nullopt, nowMs);
    model::logInfo(u"Loading URL: " + address.text + u" | Job ID: " + conversationId, source);
    if (!address.url.isValid()) {
        model::logError(u"Invalid URL: " + address.text, std::nullopt, source);
        return;
    }
    // The coming page has not reported in yet, so messages are held again until it does.
    m_isReady = false;
    m_lastConversationId = conversationId;
    m_lastLoadedURL = address.url;
    // Each newly requested load gets an automatic retry of its own.
    m_didAutoRetryLoad = false;
    // Set before the signal, because the view may ask acceptNavigation about this address while
    // the signal is still being handled.
    m_navigatingTo = address.url;
    Q_EMIT loadRequested(address.url);
}

void ChatBridge::update(const ChatPageInputs& inputs) {
    m_inputs = inputs;
    // Before make there is no start script to bring up to date, so a changed theme is left for
    // make to pick up.
    if (m_made && inputs.dark != m_startValues.dark) {
        // The page shown takes the other colours at once, and its later loads start with them.
        m_startValues.dark = inputs.dark;
        m_startScript = guardedChatStartScript(m_startValues, serverOrigin());
        Q_EMIT startScriptChanged();
        requestScript(chatAppearanceScript(inputs.dark), {});
    }
    const QString& id = inputs.conversationId;
    // No page has started loading yet, either because make has not run or because its address did
    // not parse.
    if (!m_lastConversationId) {
        // For example, going from "new" to "j7" only records the id and keeps the page, while
        // going from "j7" to "j8" loads another one.
        loadChatPage(); // takes the id when the page starts loading
    } else if (*m_lastConversationId == id) {
    } else if (*m_lastConversationId == u"new") {
        // The page that created its job goes on showing it.
        m_lastConversationId = id;
    } else {
        loadChatPage();
    }
    if (inputs.refreshTrigger != m_lastRefreshTrigger) {
        m_lastRefreshTrigger = inputs.refreshTrigger;
        loadChatPage();
    }
    if (inputs.pendingMessage && m_lastSentMessageId != inputs.pendingMessage->id) {
        model::logInfo(QStringLiteral("updateWebView: Got new pending message"), source);
        // Recorded before sending, so a later update that still carries the same message does not
        // send it twice.
        m_lastSentMessageId = inputs.pendingMessage->id;
        // A page that is not ready would miss the call; the message waits in m_heldMessage until
        // receiveMessage finds the page ready.
        if (m_isReady)
            runCall(sendCall(*inputs.pendingMessage));
        else
            m_heldMessage = inputs.pendingMessage;
    }
    // Refresh, stop and scroll run once per signal id and, unlike a message, do not wait for the
    // page to be ready.
    if (inputs.refreshSignal && m_lastRefreshSignalId != inputs.refreshSignal->id) {
        m_lastRefreshSignalId = inputs.refreshSignal->id;
        runCall(refreshCall(inputs.refreshSignal->filledCredentialToken));
    }
    if (inputs.stopSignal && m_lastStopSignalId != inputs.stopSignal->id) {
        m_lastStopSignalId = inputs.stopSignal->id;
        runCall(stopCall());
    }
    if (inputs.scrollSignal && m_lastScrollSignalId != inputs.scrollSignal->id) {
        m_lastScrollSignalId = inputs.scrollSignal->id;
        runCall(scrollCall(inputs.scrollSignal->position));
    }
}

void ChatBridge::runCall(const ChatPageCall& call) {
    if (!call.infoLine.isEmpty())
        model::logInfo(call.infoLine, source);
    // Copied because the call is often a temporary that is gone by the time the page answers. An
    // empty prefix means that a failure is not logged.
    const QString prefix = call.errorPrefix;
    requestScript(call.script, [prefix](const QVariant& result) {
        if (!prefix.isEmpty() && !callSucceeded(result))
            model::logError(prefix + callFailure(result), std::nullopt, source);
    });
}

// Returns the id that the view must hand back to scriptFinished, or 0 once the bridge is retired;
// in that case nothing is emitted and `done` is not called.
int ChatBridge::requestScript(const QString& script, std::function<void(const QVariant&)> done) {
    if (m_retired)
        return 0;
    const int id = m_nextScriptId++;
    // Stored before the signal, so an answer that arrives while the signal is being handled finds
    // its callback.
    m_scripts[id] = std::move(done);
    Q_EMIT scriptRequested(id, script);
    return id;
}

void ChatBridge::scriptFinished(int callId, const QVariant& result) {
    const auto found = m_scripts.find(callId);
    // An id that was already answered, or that retire has cleared, is ignored.
    if (found == m_scripts.end())
        return;
    // Taken out of the map before it runs, because the callback may request another script and so
    // change the map.
    auto done = std::move(found->second);
    m_scripts.erase(found);
    if (done)
        done(result);
}

// Gives true only when the script ran and its result counts as a success. The script is taken by
// value so that the coroutine holds its own copy while suspended.
QCoro::Task<bool> ChatBridge::deliverScript(QString script) {
    // A direct child of the bridge, which is how retire finds and ends it.
    auto* wait = new ScriptWait(this);
    QPointer<ScriptWait> guard(wait);
    requestScript(script, [guard](const QVariant& result) {
        if (guard) {
            guard->result = result;
            Q_EMIT guard->finished();
        }
    });
    // A retired bridge has not sent the request, so no answer would come to end the wait.
    if (m_retired) {
        wait->deleteLater();
        co_return false;
    }
    const bool finished = co_await model::signalOrGone(wait, &ScriptWait::finished);
    // The wait was destroyed, by retire or along with the bridge. From here on only the guard is
    // used, since the bridge itself may be gone.
    if (!finished || !guard)
        co_return false;
    const bool delivered = callSucceeded(guard->result);
    guard->deleteLater();
    co_return delivered;
}

void ChatBridge::watchLoads(QObject* view) {
    auto* watcher = new LoadWatcher(this);
    // The view is known only as a QObject, so signal and slot are looked up by normalised
    // signature. A view without this signal is left unconnected.
    const int loading = view->metaObject()->indexOfSignal("loadingChanged(QWebEngineLoadingInfo)");
    const int follows = watcher->metaObject()->indexOfSlot("changed(QWebEngineLoadingInfo)");
    if (loading >= 0 && follows >= 0)
        QMetaObject::connect(view, loading, watcher, follows);
}

void ChatBridge::pageLoadingChanged(const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        loadSucceeded();
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        // A stopped load is passed on as aborted, so it is neither retried nor reported.
        loadFailed({}, 0, {}, true, false);
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        // An HTTP error is reported at once and gets no automatic retry, unlike a network failure,
        // which goes through loadFailed.
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
            // The server's error page still loads; the host covers it.
            loadHttpError(info.errorCode(), info.url(), true);
            loadSucceeded();
        } else {
            loadFailed(QString::number(static_cast<int>(info.errorDomain())), info.errorCode(),
                       info.errorString(), false, false);
        }
        break;
    }
}

void ChatBridge::followPageUrl(const QUrl& url) {
    if (m_pageBridge)
        m_pageBridge->setPageUrl(url);
}

// Tells the current state again, on a later turn of the event loop. Readiness is reported only if
// true, the streaming state either way.
void ChatBridge::reportRestoredState() {
    QTimer::singleShot(0, this, [this] {
        if (m_isReady && m_callbacks.onReady)
            m_callbacks.onReady();
        if (m_callbacks.onStreamingChange)
            m_callbacks.onStreamingChange(m_wasStreaming);
    });
}

void ChatBridge::retire() {
    if (m_retired)
        return;
    // Set first, so that whatever the steps below set off already finds the bridge retired and
    // cannot start a load or a script.
    m_retired = true;
    detachCallbacks();
    // Waiting deliveries end undelivered; their tool results then take the server's road.
    const auto waits = findChildren<ScriptWait*>(Qt::FindDirectChildrenOnly);
    for (auto* w : waits)
        delete w;
    // Callbacks still waiting for an answer are dropped without being run.
    m_scripts.clear();
    Q_EMIT stopRequested();
}

void ChatBridge::receiveMessage(const QString& handler, const QString& bodyJson, bool isMainFrame,
                                const QString& origin) {
    // Only the page itself may speak: the message must come through this handler, from the main
    // frame and from the server's origin. Anything else is dropped without a log line.
    if (handler != u"tarvik" || !isMainFrame ||
        !isServerOrigin(origin, m_context.serverBase ? m_context.serverBase() : QString()))
        return;
    boost::json::value body;
    // A body that is not JSON, is not an object or has no text under "action" is ignored.
    try {
        body = model::parseJSON(bodyJson.toUtf8());
    } catch (const std::exception&) {
        return;
    }
    if (!body.is_object())
        return;
    const auto* action = body.get_object().if_contains("action");
    if (!action || !action->is_string())
        return;
    // Handled on a later turn, never inside the view's own delivery, and in the order posted.
    QTimer::singleShot(0, this, [this, body = std::move(body)] {
        ChatPageEffects effects;
        // These point at the bridge's own fields, so the handler changes them directly; the check
        // of m_isReady after the call depends on that.
        effects.isReady = &m_isReady;
        effects.wasStreaming = &m_wasStreaming;
        effects.copyToClipboard = m_context.copyToClipboard;
        effects.clock = m_context.clock;
        effects.startLocalTool = [this](const QString& callId, const QString& toolName,
                                        const std::optional<QString>& jobId,
                                        const boost::json::object& input) {
            // Without tools or a clock the call is not started.
            if (!m_context.tools || !m_context.clock)
                return;
            LocalToolCallParts parts{
                *m_context.tools, m_context.api, *m_context.clock,
                [self = QPointer<ChatBridge>(this)](QString script) -> QCoro::Task<bool> {
                    // A tool may finish after the bridge has gone; its result then counts as
                    // undelivered.
                    if (!self)
                        co_return false;
                    co_return co_await self->deliverScript(std::move(script));
                }};
            model::launch(this, runLocalToolCall(std::move(parts), callId, toolName, jobId, input),
                          QStringLiteral("local tool call"));
        };
        handleChatPageMessage(body, m_callbacks, effects);
        // The message just handled may have made the page ready. The exchange empties the slot
        // before sending, so the held message goes out once.
        if (m_isReady && m_heldMessage)
            runCall(sendCall(*std::exchange(m_heldMessage, std::nullopt)));
    });
}

bool ChatBridge::acceptNavigation(const QUrl& url, bool linkActivated, bool isMainFrame) {
    // An activated link does not load in this view, even when it points to the server; the host
    // gets it on a later turn, after the view has had its answer.
    if (linkActivated && url.isValid() && !url.isEmpty()) {
        QTimer::singleShot(0, this, [this, url] {
            if (m_callbacks.onLinkTap)
                m_callbacks.onLinkTap(url);
        });
        return false;
    }
    const bool server =
        sameOrigin(url, QUrl(m_context.serverBase ? m_context.serverBase() : QString(), QUrl::StrictMode));
    if (!isMainFrame) {
        // A frame of the server's own origin could reach into the page and post through the page's
        // own handler, as if it were the page: such frames are not loaded. Frames of other origins
        // cannot, and the page's own blank frames hold only what the page put there.
        if (!server)
            return true;
        model::logWarn(u"Refused a frame of the chat page's own origin: " + url.toString(), source);
        return false;
    }
    // The address the bridge itself asked for passes by equality, and so do other main-frame pages
    // of the server's origin.
    if (url == m_navigatingTo || server)
        return true;
    // A main-frame navigation away from the server that the bridge did not start: the host decides.
    QTimer::singleShot(0, this, [this, url] {
        if (m_callbacks.onLinkTap)
            m_callbacks.onLinkTap(url);
    });
    return false;
}

void ChatBridge::loadSucceeded() {
    // After a load that worked, a later failure may be retried again.
    m_didAutoRetryLoad = false;
}

void ChatBridge::loadHttpError(int status, const QUrl& url, bool isMainFrame) {
    if (status < 400)
        return;
    const QString where = url.isEmpty() ? QStringLiteral("unknown") : url.toString();
    if (!isMainFrame) {
        model::logWarn(u"Ignoring subframe HTTP error " + QString::number(status) + u" loading " + where,
                       source);
        return;
    }
    model::logError(u"HTTP error " + QString::number(status) + u" loading " + where, std::nullopt, source);
    const ChatLoadError error{QStringLiteral("ChatWebView"), status,
                              u"Server returned HTTP " + QString::number(status)};
    // The error is captured by value because the callback runs on a later turn.
    QTimer::singleShot(0, this, [this, error] {
        if (m_callbacks.onLoadError)
            m_callbacks.onLoadError(error);
    });
}

// Returns true when the failure needs no report. A cancelled load is ignored and leaves the retry
// unspent. Otherwise the first failure uses the retry and returns true, and a second one before
// any success returns false, so loadFailed reports it.
bool ChatBridge::handleNavigationFailure(const QString&, int code, bool aborted) {
    if (aborted) {
        model::logDebug(QStringLiteral("Ignoring cancelled navigation"), source);
        return true;
    }
    if (m_didAutoRetryLoad || m_lastLoadedURL.isEmpty())
        return false;
    m_didAutoRetryLoad = true;
    model::logWarn(u"Load failed (" + QString::number(code) + u") — auto-retrying once", source);
    model::launch(this, retryLater(m_lastLoadedURL), QStringLiteral("chat page retry"));
    return true;
}

QCoro::Task<void> ChatBridge::retryLater(QUrl) {
    // The bridge can be destroyed during the sleep, so everything after it goes through this
    // pointer.
    QPointer<ChatBridge> self(this);
    if (!m_context.clock)
        co_return;
    co_await m_context.clock->sleep(std::chrono::seconds(1));
    if (!self || self->m_retired)
        co_return;
    if (self->m_lastLoadedURL.isEmpty()) {
        Q_EMIT self->reloadRequested();
        co_return;
    }
    // Read after the wait, so if another conversation was loaded in that second, its address is
    // the one requested.
    self->m_navigatingTo = self->m_lastLoadedURL;
    Q_EMIT self->loadRequested(self->m_lastLoadedURL);
}

void ChatBridge::loadFailed(const QString& domain, int code, const QString& description, bool aborted,
                            bool provisional) {
    // Only a failure that is neither cancelled nor about to be retried is logged as an error and
    // reaches the host.
    if (handleNavigationFailure(domain, code, aborted))
        return;
    model::logError((provisional ? QStringLiteral("Provisional navigation failed: ")
                                 : QStringLiteral("Navigation failed: ")) +
                        description,
                    std::nullopt, source);
    if (m_callbacks.onLoadError)
        m_callbacks.onLoadError(ChatLoadError{domain, code, description});
}

void ChatBridge::renderProcessTerminated() {
    model::logWarn(QStringLiteral("WebContent process terminated — reloading job"), source);
    // A retired bridge logs the loss but does not bring the page back.
    if (m_retired)
        return;
    if (m_lastLoadedURL.isEmpty()) {
        Q_EMIT reloadRequested();
        return;
    }
    // Marks the address as the bridge's own before asking for it, as loadChatPage does, so that
    // acceptNavigation lets it through.
    m_navigatingTo = m_lastLoadedURL;
    Q_EMIT loadRequested(m_lastLoadedURL);
}

} // namespace tarvik::jobs

#include "ChatBridge.moc"
