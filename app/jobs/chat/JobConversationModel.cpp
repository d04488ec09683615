/*
 * Connects a conversation view to the chat page it shows. appear() decides when to mount,
 * mountView() takes a page from the cache or makes one, and disappear() gives it back or ends it.
 * Setters collect the host's wishes in m_inputs, and apply() pushes them to the bridge once the
 * page is made. What the page reports comes back through callbacks() and leaves as signals. A
 * credential sheet hangs beside this flow: a successful save creates a refresh signal that travels
 * the same path as the host's own.
 */
#include "jobs/chat/JobConversationModel.h"

#include "api/APIService.h"
#include "jobs/browser/JobPageModel.h"
#include "jobs/chat/ChatPageAddress.h"
#include "jobs/chat/ChatWebViewCache.h"
#include "jobs/chat/CredentialLinks.h"
#include "jobs/chat/ImageSharing.h"
#include "model/async/Launch.h"
#include "model/coding/CodingJSON.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "widgets/web/bridge/PageBridge.h"
#include "widgets/web/bridge/PageTokenInterceptor.h"
#include "widgets/web/bridge/WebFileTransfer.h"

#include <QWebEngineScript>

#include <QQmlEngine>
#include <QQuickItem>
#include <QUuid>

namespace tarvik::jobs {

namespace {

// The start script runs in the page's own world, in the main frame, before the page's scripts; a
// reload of the same view runs it again.
void installStartScript(QObject* view, const QString& source) {
    // The view is known here only as a QObject, so its script collection is reached through the
    // property and its methods by name. Without that property nothing is installed.
    auto* collection = view->property("userScripts").value<QObject*>();
    if (!collection)
        return;
    QWebEngineScript script;
    script.setName(QStringLiteral("tarvik-chat-start"));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    // Scripts of the same name are removed first; otherwise each change of the start script would
    // add another copy and all of them would run.
    QList<QWebEngineScript> old;
    QMetaObject::invokeMethod(collection, "find", Q_RETURN_ARG(QList<QWebEngineScript>, old),
                              Q_ARG(QString, script.name()));
    for (const auto& s : old)
        QMetaObject::invokeMethod(collection, "remove", Q_ARG(QWebEngineScript, s));
    QMetaObject::invokeMethod(collection, "insert", Q_ARG(QWebEngineScript, script));
}

// Fetches the picture the viewer shows, as the server sent it, and puts it on the clipboard or, once
// the person chose where, into that file. A save panel comes first, so the person is not kept
// waiting; a cancelled panel fetches nothing.
QCoro::Task<void> shareImage(api::APIService* api, QString address, bool save, QPointer<QObject> near) {
    // The parameters are taken by value because the coroutine suspends, and the caller's
    // references may be gone by the time it resumes.
    const QUrl url(address, QUrl::StrictMode);
    if (!api || !url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https"))
        co_return;
    std::optional<QString> path;
    if (save) {
        const auto panels = widgets::web::WebFileTransfer::shared().panels();
        if (!panels)
            co_return;
        // Nothing is fetched yet, so the bytes are empty and only the address can supply a file
        // name.
        path = co_await panels->chooseSaveFile(suggestedImageName(url, {}), QString(), near);
        if (!path)
            co_return;
    }
    QByteArray bytes;
    try {
        bytes = co_await api->downloadData(url.toString(QUrl::FullyEncoded));
    } catch (const std::exception&) {
        // The failure ends here with a log line that leaves out the address; no state of the model
        // changes.
        model::logWarn(QStringLiteral("The image could not be fetched"), QStringLiteral("[ImageViewer]"));
        co_return;
    }
    // path is set whenever save is true, because a cancelled panel returned above.
    const bool done = save ? saveImageBytes(bytes, *path) : copyImageBytes(bytes, url.fileName());
    if (!done)
        model::logWarn(save ? QStringLiteral("The image could not be saved")
                            : QStringLiteral("The image could not be copied"),
                       QStringLiteral("[ImageViewer]"));
}

} // namespace

JobConversationModel::JobConversationModel(ChatBridgeContext context, ChatWebViewCache& cache,
                                           model::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_cache(cache)
    , m_clock(clock) {}

JobConversationModel::~JobConversationModel() {
    // Gives the page up even when the view never reported leaving. After an earlier disappear()
    // there is no bridge left, and the call does nothing more.
    disappear();
}

void JobConversationModel::setConversationId(const QString& id) {
    if (m_inputs.conversationId == id)
        return;
    m_inputs.conversationId = id;
    Q_EMIT conversationIdChanged();
    apply();
}

void JobConversationModel::setSceneId(const QString& id) {
    if (m_sceneId == id)
        return;
    m_sceneId = id;
    Q_EMIT sceneIdChanged();
}

void JobConversationModel::setRefreshTrigger(int trigger) {
    if (m_inputs.refreshTrigger == trigger)
        return;
    m_inputs.refreshTrigger = trigger;
    Q_EMIT refreshTriggerChanged();
    apply();
}

void JobConversationModel::setDark(bool dark) {
    if (m_inputs.dark == dark)
        return;
    m_inputs.dark = dark;
    Q_EMIT darkChanged();
    apply();
}

void JobConversationModel::setPendingMessage(const std::optional<model::WebViewMessage>& message) {
    m_inputs.pendingMessage = message;
    apply();
}

void JobConversationModel::setInitialAsk(const std::optional<QString>& ask) {
    // Only stored: the value reaches the bridge with the next apply() or when the page is made.
    m_inputs.initialAsk = ask;
}

void JobConversationModel::setPendingMessageSceneId(const std::optional<QString>& sceneId) {
    // Does not apply by itself, so set it before setPendingMessage(), which sends both to the
    // bridge together.
    m_inputs.pendingMessageSceneId = sceneId;
}

void JobConversationModel::setRefreshSignal(const std::optional<WebViewRefreshSignal>& signal) {
    if (signal == m_hostRefreshSignal)
        return;
    // A signal already there before the first showing is kept only as the host's. Example: A
    // arrives before appear() and is in effect; a credential save then sets a local signal, which
    // wins; a later host signal B replaces the local one and is in effect again.
    const bool first = !m_hostRefreshSignal && !m_appeared;
    m_hostRefreshSignal = signal;
    // A host signal that comes after the first showing wins over an earlier one of the view's own.
    if (signal && !first)
        m_localRefreshSignal = signal;
    apply();
}

void JobConversationModel::setStopSignal(const std::optional<WebViewStopSignal>& signal) {
    m_inputs.stopSignal = signal;
    apply();
}

void JobConversationModel::setScrollSignal(const std::optional<WebViewScrollSignal>& signal) {
    m_inputs.scrollSignal = signal;
    apply();
}

const std::optional<WebViewRefreshSignal>& JobConversationModel::effectiveRefreshSignal() const {
    return m_localRefreshSignal ? m_localRefreshSignal : m_hostRefreshSignal;
}

void JobConversationModel::apply() {
    // A bridge can exist before its page is made, for instance while adoptView() emits
    // bridgeChanged. An update must not overtake make(), so changes until then just wait in
    // m_inputs.
    if (!m_bridge || !m_made)
        return;
    m_inputs.refreshSignal = effectiveRefreshSignal();
    // The callbacks are set before the update so that whatever the update reports finds its way
    // here.
    m_bridge->setCallbacks(callbacks());
    m_bridge->update(m_inputs);
}

void JobConversationModel::followPage(QObject* object) {
    auto* page = qobject_cast<browser::JobPageModel*>(object);
    if (!page)
        return;
    const QPointer<browser::JobPageModel> guard(page);
    const auto sync = [this, guard] {
        if (!guard)
            return;
        // A new job's first message waits in the page until the chat page reports ready (the page
        // then hands it over as its pending message): one handed to a page still loading would be
        // lost in it. Until then it is the page's initial ask, and its scene is the new job's.
        const auto& initial = guard->pendingInitialMessage();
        const QString ask = guard->initialAsk();
        // An empty ask is turned into no ask, so the bridge need not tell the two apart.
        m_inputs.initialAsk = ask.isEmpty() ? std::nullopt : std::optional<QString>(ask);
        m_inputs.pendingMessage = guard->pendingMessage();
        m_inputs.pendingMessageSceneId = initial ? initial->sceneId : std::nullopt;
        // sync runs for every change of the page's signals. An unchanged refresh signal returns
        // early in setRefreshSignal(), so it does not override a newer local one. For stop and
        // scroll, an absent signal leaves the last one in place.
        if (const auto& s = guard->refreshSignal())
            setRefreshSignal(WebViewRefreshSignal{s->id, std::nullopt});
        if (const auto& s = guard->stopSignal())
            m_inputs.stopSignal = WebViewStopSignal{s->id};
        if (const auto& s = guard->scrollSignal())
            m_inputs.scrollSignal = WebViewScrollSignal{s->id, WebViewScrollSignal::ScrollPosition::bottom};
        apply();
    };
    connect(page, &browser::JobPageModel::chatSignalsChanged, this, sync);
    // Picks up what the page already held before the connection was made.
    sync();
}

void JobConversationModel::appear() {
    if (m_appeared)
        return;
    m_appeared = true;
    if (m_mounted)
        return;
    // A cached page needs no load, so it is mounted without the delay.
    if (m_cache.contains(m_inputs.conversationId)) {
        m_mounted = true;
        Q_EMIT mountedChanged();
        return;
    }
    model::launch(this, mountAfterDelay(), QStringLiteral("chat page mount"));
}

QCoro::Task<void> JobConversationModel::mountAfterDelay() {
    QPointer<JobConversationModel> self(this);
    co_await m_clock.sleep(mountDelay);
    // During the sleep the model may be destroyed or the view may leave, and then nothing is
    // mounted. If the view left and came back, two of these waits can be pending; the first one
    // mounts and the second stops at m_mounted.
    if (!self || !self->m_appeared || self->m_mounted)
        co_return;
    self->m_mounted = true;
    Q_EMIT self->mountedChanged();
}

QQuickItem* JobConversationModel::mountView(QQuickItem* host, QObject* profile) {
    if (!host)
        return nullptr;
    // The cache comes first; only when it has no usable entry is a new view made and adopted. A
    // cached view must not go through adoptView(), which would make its page again.
    auto* view = qobject_cast<QQuickItem*>(takeCachedView());
    if (!view) {
        QQmlEngine* engine = qmlEngine(host);
        if (!engine)
            return nullptr;
        view = m_cache.makeView(*engine, profile);
        if (!view)
            return nullptr;
        adoptView(view);
    }
    // Sets the visual parent only; the QObject owner, which decides the view's lifetime, is not
    // changed by this.
    view->setParentItem(host);
    view->setPosition(QPointF(0, 0));
    view->setSize(host->size());
    // Follows the host's size while it shows there; a host that takes it later makes its own ties.
    connect(host, &QQuickItem::widthChanged, view, [view, host] {
        if (view->parentItem() == host)
            view->setWidth(host->width());
    });
    connect(host, &QQuickItem::heightChanged, view, [view, host] {
        if (view->parentItem() == host)
            view->setHeight(host->height());
    });
    view->setVisible(true);
    return view;
}

QObject* JobConversationModel::takeCachedView() {
    auto entry = m_cache.take(m_inputs.conversationId);
    // take() has already removed the entry, so one whose view or bridge died in the meantime is
    // dropped here and the caller makes a new page.
    if (!entry || !entry->view || !entry->bridge)
        return nullptr;
    m_view = entry->view;
    m_bridge = entry->bridge;
    // The bridge moves from the cache to this model, so it now lives as long as the model unless
    // disappear() hands it back.
    m_bridge->setParent(this);
    m_made = true;
    // The page became ready under an earlier view, so the state is read from the bridge instead of
    // waiting for a report.
    m_ready = m_bridge->isReady();
    Q_EMIT bridgeChanged();
    m_inputs.refreshSignal = effectiveRefreshSignal();
    // The order matters: the cached bridge had its callbacks detached, so they are set first, then
    // the restored state is reported to them, and only then do the current inputs go in.
    m_bridge->setCallbacks(callbacks());
    m_bridge->reportRestoredState();
    m_bridge->update(m_inputs);
    return m_view;
}

void JobConversationModel::adoptView(QObject* view) {
    m_view = view;
    if (!m_bridge) {
        m_bridge = new ChatBridge(m_context, this);
        Q_EMIT bridgeChanged();
    }
    if (view) {
        // The view carries out what the bridge asks; its scripts (the page bridge's and the start
        // script) are in place before the first load.
        view->setProperty("bridge", QVariant::fromValue(m_bridge.data()));
        auto* pageBridge = new widgets::web::PageBridge(QStringLiteral("tarvik"), m_bridge);
        pageBridge->attach(view);
        m_bridge->setPageBridge(pageBridge);
        m_bridge->watchLoads(view);
        widgets::web::PageRedirectGuard::forView(
            view, widgets::web::PageTokenSource{m_context.serverBase, m_context.token, &isChatPageAddress});
        // The bridge is the context object, so the raw pointer in the lambda is not used after the
        // bridge is gone. The body is turned back into JSON text, and the sender's frame and
        // origin go along with it.
        connect(pageBridge, &widgets::web::PageBridge::messageReceived, m_bridge,
                [bridge = m_bridge.data()](const model::AnyCodable& body,
                                           const widgets::web::PageSender& sender) {
                    bridge->receiveMessage(QStringLiteral("tarvik"),
                                           QString::fromUtf8(model::JSONEncoder::serialize(body.json())),
                                           sender.isMainFrame, sender.origin);
                });
        // Connected before make(), so a start script set while the page is being made is installed
        // too.
        connect(m_bridge, &ChatBridge::startScriptChanged, view,
                [view, bridge = m_bridge.data()] { installStartScript(view, bridge->startScript()); });
    }
    m_bridge->setCallbacks(callbacks());
    m_inputs.refreshSignal = effectiveRefreshSignal();
    m_bridge->make(m_inputs);
    m_made = true;
    // The first update right after the page is made: a message present from the start goes in now.
    m_bridge->update(m_inputs);
}

void JobConversationModel::disappear() {
    // Cleared first, so a mount still waiting in mountAfterDelay() stops when it wakes.
    m_appeared = false;
    if (!m_bridge)
        return;
    // The members are emptied before bridgeChanged goes out, so a handler that calls back into the
    // model finds no bridge and apply() does nothing. The locals carry the pair to its new owner.
    ChatBridge* bridge = m_bridge;
    QObject* view = m_view;
    m_bridge = nullptr;
    m_view = nullptr;
    m_made = false;
    Q_EMIT bridgeChanged();
    // Without a conversation id there is no key to store the page under, so the bridge is retired
    // and both objects are deleted. deleteLater() is used because this may run inside one of their
    // own signals.
    if (!bridge->lastConversationId()) {
        bridge->retire();
        bridge->deleteLater();
        if (view)
            view->deleteLater();
        return;
    }
    // The cache owns what it keeps; the view item lives on without a visual parent meanwhile.
    bridge->setParent(&m_cache);
    if (view) {
        // Keeps the QML engine from collecting the item while no QML object refers to it.
        QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
        view->setParent(&m_cache);
    }
    // The key is the id the bridge last had, not m_inputs.conversationId, which the host may have
    // changed already.
    m_cache.store(*bridge->lastConversationId(), view, bridge);
}

void JobConversationModel::retry() {
    // The error is cleared before the request goes out, so a new failure during the retry is not
    // wiped afterwards.
    setLoadError(std::nullopt);
    Q_EMIT retryRequested();
}

void JobConversationModel::scrollToBottom() {
    Q_EMIT scrollToBottomRequested();
}

void JobConversationModel::openCredentials(const QString& token) {
    // An earlier request is let go first, so at most one sheet is current. Without an API only the
    // token is set and there is no model behind it.
    releaseCredentialRequest();
    m_credentialToken = token;
    if (m_context.api) {
        auto* request = new CredentialRequestModel(token, *m_context.api, this);
        connect(request, &CredentialRequestModel::saved, this, [this, request](const QString& saved) {
            // Deletion is deferred because the request is still in the middle of its own emit, and
            // saved refers to a string inside it.
            request->deleteLater();
            credentialsSaved(saved);
        });
        m_credentialRequest = request;
    }
    Q_EMIT credentialTokenChanged();
}

// A sheet that goes away while its save runs leaves the save to finish (its `saved` still refreshes
// the page); otherwise its model goes with it.
void JobConversationModel::releaseCredentialRequest() {
    if (m_credentialRequest && !m_credentialRequest->isSaving())
        m_credentialRequest->deleteLater();
    m_credentialRequest = nullptr;
}

void JobConversationModel::credentialsSaved(const QString& token) {
    // A save may finish after its sheet closed. If A is still saving when B is opened, A's result
    // does not match the current token: B's sheet stays open and the page is still refreshed for
    // A.
    if (m_credentialToken == token) {
        m_credentialToken.reset();
        // Only the pointer is dropped; the handler of saved() has already scheduled the deletion.
        m_credentialRequest = nullptr;
        Q_EMIT credentialTokenChanged();
    }
    // The new id makes every save a distinct signal, even for the same token, and as the local
    // signal it wins over the host's until the host sends another.
    m_localRefreshSignal = WebViewRefreshSignal{QUuid::createUuid().toString(QUuid::WithoutBraces), token};
    apply();
}

void JobConversationModel::closeCredentials() {
    if (!m_credentialToken)
        return;
    // The token also serves as the open flag: a second close returns above and emits nothing.
    m_credentialToken.reset();
    releaseCredentialRequest();
    Q_EMIT credentialTokenChanged();
}

void JobConversationModel::copyImage(const QString& address) {
    model::launch(this, shareImage(m_context.api, address, false, nullptr), QStringLiteral("copy image"));
}

void JobConversationModel::saveImage(const QString& address, QObject* near) {
    model::launch(this, shareImage(m_context.api, address, true, near), QStringLiteral("save image"));
}

void JobConversationModel::closeImages() {
    if (!m_images)
        return;
    m_images.reset();
    Q_EMIT imagesChanged();
}

void JobConversationModel::setLoadError(std::optional<ChatLoadError> error) {
    // An equal error emits nothing here, while the onLoadError callback still sends loadFailed for
    // each report.
    if (error == m_loadError)
        return;
    m_loadError = std::move(error);
    Q_EMIT loadErrorChanged();
}

void JobConversationModel::handleLinkTap(const QUrl& url) {
    const QString origin = m_bridge ? m_bridge->serverOrigin() : QString();
    // A credential link is handled here and does not reach linkTapped; other links are left to the
    // host.
    if (const auto token = collectToken(url, origin)) {
        openCredentials(*token);
        return;
    }
    Q_EMIT linkTapped(url);
}

ChatCallbacks JobConversationModel::callbacks() {
    // The bridge can outlive this model in the cache, so each callback holds a guarded pointer and
    // does nothing once the model is gone.
    QPointer<JobConversationModel> self(this);
    ChatCallbacks c;
    c.onReady = [self] {
        if (!self)
            return;
        // readyChanged goes out once, pageReady with every report, so a host can also act when the
        // same page becomes ready again.
        if (!self->m_ready) {
            self->m_ready = true;
            Q_EMIT self->readyChanged();
        }
        Q_EMIT self->pageReady();
    };
    c.onCopy = [self](const QString& text) {
        if (self)
            Q_EMIT self->copied(text);
    };
    c.onImageTap = [self](const model::ImageGalleryPayload& payload) {
        if (!self)
            return;
        // The payload is stored before the signals, so a viewer opened by imageTapped finds its
        // images.
        self->m_images = payload;
        Q_EMIT self->imagesChanged();
        Q_EMIT self->imageTapped();
    };
    c.onOpenAssetPreview = [self](const model::Asset& asset) {
        if (self)
            Q_EMIT self->assetPreviewRequested(QVariant::fromValue(asset.id));
    };
    c.onLinkTap = [self](const QUrl& url) {
        if (self)
            self->handleLinkTap(url);
    };
    c.onRetry = [self] {
        if (self)
            Q_EMIT self->retryRequested();
    };
    c.onTitleChange = [self](const QString& title) {
        if (self)
            Q_EMIT self->titleReported(title);
    };
    c.onTokenUsageChange = [self](const model::TokenUsage& u) {
        if (self)
            Q_EMIT self->tokenUsageReported(u.inputTokens, u.outputTokens, u.totalTokens, u.estimatedCost);
    };
    c.onStreamingChange = [self](bool streaming) {
        if (!self)
            return;
        // The property signal fires only on a change, but streamingReported passes on every
        // report.
        if (self->m_streaming != streaming) {
            self->m_streaming = streaming;
            Q_EMIT self->streamingChanged();
        }
        Q_EMIT self->streamingReported(streaming);
    };
    c.onStartJobWithSummary = [self](const QString& summary, const std::optional<QString>& jobId) {
        if (self)
            Q_EMIT self->startJobWithSummaryRequested(summary, jobId.value_or(QString()));
    };
    c.onScrollPositionChange = [self](bool near) {
        // Repeated reports of the same position are dropped here, so the property changes only
        // when the page crosses the border.
        if (!self || self->m_nearBottom == near)
            return;
        self->m_nearBottom = near;
        Q_EMIT self->nearBottomChanged();
    };
    c.onJobCreated = [self](const QString& jobId) {
        if (self)
            Q_EMIT self->jobCreated(jobId);
    };
    c.onLoadError = [self](const ChatLoadError& error) {
        if (!self)
            return;
        self->setLoadError(error);
        Q_EMIT self->loadFailed(error.description);
    };
    c.onFillCredentials = [self](const QString& token) {
        if (!self)
            return;
        self->openCredentials(token);
    };
    return c;
}

} // namespace tarvik::jobs
