/*
 * Keeps one web view, a QWebEnginePage or a QML item, in step with the inputs set on the bridge. A
 * raised inputsChanged queues one update(), which loads the page when its identity changed and
 * sends the selection, translation and camera scripts that differ from the last ones. attach()
 * does the first load, and tearDown(), which the destructor calls too, ends the work. Load events
 * finish or retry a page, with its scroll offset carried across reloads. Messages from the page
 * arrive through a PageBridge, made once an asset id is bound.
 */
#include "widgets/web/widget/WidgetWebBridge.h"

#include "widgets/web/widget/ViewScript.h"

#include "api/AddressLinks.h"
#include "model/async/Launch.h"
#include "model/coding/CodingJSON.h"
#include "model/core/Clock.h"
#include "services/LoggingService.h"
#include "widgets/links/WidgetOpener.h"
#include "widgets/web/bridge/AppServerPage.h"
#include "widgets/web/bridge/PageBridge.h"
#include "widgets/web/bridge/PageTokenInterceptor.h"
#include "widgets/web/page/WebAddress.h"
#include "widgets/web/stores/MapCameraStore.h"
#include "widgets/web/widget/CellChromeHost.h"
#include "widgets/web/widget/WidgetWebViewRegistry.h"

#include <QCoroNetworkReply>
#include <QMetaMethod>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWebEngineNavigationRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <algorithm>
#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {

// None when the member is absent or not a string. The text is taken by length, so a zero character
// inside it does not cut it short.
std::optional<QString> textField(const boost::json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    if (!v || !v->is_string())
        return std::nullopt;
    return QString::fromUtf8(v->as_string().data(), static_cast<qsizetype>(v->as_string().size()));
}

std::optional<double> numberField(const boost::json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    if (!v || !v->is_number())
        return std::nullopt;
    return v->to_number<double>();
}

model::AnyCodable member(const boost::json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v ? model::AnyCodable(*v) : model::AnyCodable();
}

// Built to run in the page's own world as soon as a document exists, and in the top document only.
QWebEngineScript documentScript(const QString& name, const QString& source) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

// A signal of the view by name (QML views name their own argument types).
int signalIndex(const QObject* view, const char* name) {
    // The index counts inherited methods too, which is the numbering QMetaObject::connect() takes.
    // Argument types are not compared; -1 means that the view has no such signal.
    const QMetaObject* meta = view->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() == QMetaMethod::Signal && m.name() == name)
            return i;
    }
    return -1;
}

// Chromium's code of a load that a newer one cancelled.
constexpr int kAborted = -3;

} // namespace

WidgetWebBridge::WidgetWebBridge(QObject* parent)
    : WidgetWebBridge(WidgetWebEnvironment::shared(), parent) {}

WidgetWebBridge::WidgetWebBridge(WidgetWebEnvironment environment, QObject* parent)
    : FileTransferWebDelegate(parent)
    , m_env(std::move(environment)) {
    connect(this, &WidgetWebBridge::inputsChanged, this, &WidgetWebBridge::scheduleUpdate);
}

WidgetWebBridge::~WidgetWebBridge() {
    tearDown();
}

void WidgetWebBridge::setUrl(const QUrl& url) {
    if (url == m_url)
        return;
    m_url = url;
    Q_EMIT inputsChanged();
}

void WidgetWebBridge::setAssetId(const std::optional<QString>& id) {
    if (id == m_inputAssetId)
        return;
    m_inputAssetId = id;
    Q_EMIT inputsChanged();
}

void WidgetWebBridge::setSelection(bool enabled, std::vector<WebSelectedAnchor> anchors) {
    m_selectionEnabled = enabled;
    m_selectedAnchors = std::move(anchors);
}

QVariantList WidgetWebBridge::selectedAnchorList() const {
    QVariantList out;
    for (const auto& a : m_selectedAnchors)
        out << QVariantMap{{u"anchor"_s, a.anchor}, {u"label"_s, a.label}};
    return out;
}

void WidgetWebBridge::setSelectedAnchorList(const QVariantList& list) {
    std::vector<WebSelectedAnchor> anchors;
    for (const QVariant& v : list) {
        const QVariantMap m = v.toMap();
        anchors.push_back({m.value(u"anchor"_s).toString(), m.value(u"label"_s).toString()});
    }
    // An equal list stops here, so a QML binding that hands over the same anchors again causes no
    // update.
    if (anchors == m_selectedAnchors)
        return;
    m_selectedAnchors = std::move(anchors);
    Q_EMIT inputsChanged();
}

QVariant WidgetWebBridge::translateLanguageValue() const {
    return m_translateLanguage ? QVariant(*m_translateLanguage) : QVariant();
}

void WidgetWebBridge::setTranslateLanguageValue(const QVariant& value) {
    std::optional<QString> language;
    if (value.isValid() && !value.isNull() && value.typeId() == QMetaType::QString)
        language = value.toString();
    if (language == m_translateLanguage)
        return;
    m_translateLanguage = language;
    Q_EMIT inputsChanged();
}

void WidgetWebBridge::scheduleUpdate() {
    // Several inputs set in one go share one queued update. Without a view nothing is queued,
    // since attach() runs update() itself.
    if (!m_view || m_updateQueued)
        return;
    m_updateQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the call, so an input that changes during update() queues another
            // one.
            m_updateQueued = false;
            update();
        },
        Qt::QueuedConnection);
}

// Adds the fragment taken in attach(). The identity that decides on a new load is computed from
// m_url alone, so this fragment has no part in it.
QUrl WidgetWebBridge::targetURL() const {
    return api::AddressLinks::urlWithFragment(m_url, m_viewFragment);
}

QUrl WidgetWebBridge::currentURL() const {
    return m_view ? m_view->property("url").toUrl() : QUrl();
}

bool WidgetWebBridge::viewIsLoading() const {
    return m_view && m_view->property("loading").toBool();
}

// Scripts, message bridge and signal links are set up before the first load, so that the first
// document already has them and its events reach the slots. Another view is ignored while m_view
// is set.
void WidgetWebBridge::attach(QObject* view) {
    if (!view || m_view)
        return;
    m_view = view;
    m_tornDown = false;
    setPanelAnchor(view);

    if (m_inputAssetId)
        bindToAsset();
    PageRedirectGuard::forView(view, m_env.token);

    if (auto* page = qobject_cast<QWebEnginePage*>(view)) {
        connect(page, &QWebEnginePage::loadingChanged, this, &WidgetWebBridge::onLoadingChanged);
        connect(page, &QWebEnginePage::navigationRequested, this,
                [this](QWebEngineNavigationRequest& r) { onNavigationRequested(&r); });
        connect(page, &QWebEnginePage::newWindowRequested, this,
                [this](QWebEngineNewWindowRequest& r) { onNewWindowRequested(&r); });
        connect(page, &QWebEnginePage::renderProcessTerminated, this,
                &WidgetWebBridge::onRenderProcessTerminated);
    } else {
        const QMetaObject* mine = metaObject();
        const std::pair<const char*, const char*> links[] = {
            {"loadingChanged", "onLoadingChanged(QWebEngineLoadingInfo)"},
            {"navigationRequested", "onNavigationRequested(QWebEngineNavigationRequest*)"},
            {"newWindowRequested", "onNewWindowRequested(QWebEngineNewWindowRequest*)"},
            {"renderProcessTerminated", "onRenderProcessTerminated()"},
        };
        // Linked by index, which checks no argument types, so each slot's parameters must fit what
        // the signal sends. A signal the view lacks is skipped. The connection is direct because a
        // navigation has to be rejected while its signal is being delivered.
        for (const auto& [signal, slot] : links) {
            const int s = signalIndex(view, signal);
            const int m = mine->indexOfSlot(slot);
            if (s >= 0 && m >= 0)
                QMetaObject::connect(view, s, this, m, Qt::DirectConnection);
        }
    }

    // Token, request and identity are recorded as already handled, so the update() at the end does
    // not load or recover a second time.
    m_lastRefreshToken = m_refreshToken;
    if (m_inputHostsChrome && m_assetId && m_env.takePendingViewFragment)
        m_viewFragment = m_env.takePendingViewFragment(*m_assetId);
    m_lastRequest = targetURL();
    m_lastRequestedIdentity = requestIdentity(m_url);
    load(*m_lastRequest);

    if (m_assetId)
        registerForAsset();
    update();
}

void WidgetWebBridge::bindToAsset() {
    QList<QWebEngineScript> scripts;
    if (m_env.cameras) {
        if (const auto camera = m_env.cameras->camera(*m_inputAssetId);
            camera && encodeCameraChecked(*camera))
            scripts << documentScript(u"tarvik-initial-camera"_s, initialCameraScript(*camera));
    }
    // The tracker is given handlerName, the same name the PageBridge below is made with; the two
    // must agree for its messages to arrive.
    scripts << documentScript(u"tarvik-scroll-tracker"_s, scrollTrackerScript(QString(handlerName)));
    // Agents' scripts may run in this page (the widget-script tool): its frames are watched from their
    // start.
    scripts << agentFrameGuard();
    PageBridge::insertScripts(m_view, scripts);
    // The input id becomes the bound one here. While it is set adoptLateAssetId() returns at once,
    // so a later change of the input does not rebind the view.
    m_assetId = m_inputAssetId;
    m_pageBridge = new PageBridge(QString(handlerName), this);
    m_pageBridge->attach(m_view);
    connect(m_pageBridge, &PageBridge::messageReceived, this,
            [this](const model::AnyCodable& body, const PageSender&) { handleMessage(body); });
}

void WidgetWebBridge::registerForAsset() {
    WidgetWebViewRegistry::shared().registerView(*m_assetId, m_view);
    // m_hostsChrome records that the view was registered with the chrome host, whatever the input
    // says later; tearDown(), pageFinished() and handleMessage() go by it.
    if (m_inputHostsChrome && m_env.chrome) {
        m_hostsChrome = true;
        m_env.chrome->registerView(m_view, *m_assetId);
    }
}

void WidgetWebBridge::adoptLateAssetId() {
    if (!m_inputAssetId || m_assetId)
        return;
    // The view came before its cell: the page's scripts and message bridge are set up now and the
    // page loads again so that they run in it, and tools that know only the cell reach this view.
    bindToAsset();
    registerForAsset();
    if (m_lastRequest)
        load(*m_lastRequest);
}

void WidgetWebBridge::update() {
    if (!m_view || m_tornDown)
        return;
    adoptLateAssetId();
    const QUrl target = targetURL();
    const QString identity = requestIdentity(m_url);
    // With the same identity the page stays as it is and only the address for later reloads is
    // renewed. A changed refresh token then reloads only a view that has no address and is not
    // loading.
    if (m_lastRequestedIdentity && *m_lastRequestedIdentity == identity) {
        m_lastRequest = target;
        if (m_refreshToken != m_lastRefreshToken) {
            m_lastRefreshToken = m_refreshToken;
            recoverIfNeeded();
        }
    } else {
        loadPage(target);
    }

    const QString selection = selectionScript(m_selectionEnabled, m_selectedAnchors);
    // Sent only when the text changed, and kept so that pageFinished() can run it again in a new
    // document.
    if (selection != m_pendingSelectionJS) {
        m_pendingSelectionJS = selection;
        evaluate(selection);
    }
    const QString translation = translationScript(m_translateLanguage);
    if (translation != m_pendingTranslateJS) {
        m_pendingTranslateJS = translation;
        evaluate(translation);
    }
    // A live camera set on the bridge wins over the stored one. Nothing is sent while the view is
    // interactive, when the camera equals the last one sent, or when it fails
    // encodeCameraChecked().
    std::optional<MapCamera> live = m_liveCamera;
    if (!live && m_assetId && m_env.cameras)
        live = m_env.cameras->camera(*m_assetId);
    if (!m_interactive && live && (!m_lastAppliedCamera || *m_lastAppliedCamera != *live) &&
        encodeCameraChecked(*live)) {
        m_lastAppliedCamera = live;
        evaluate(applyCameraScript(*live));
    }
}

void WidgetWebBridge::tearDown() {
    if (m_tornDown || !m_view) {
        m_tornDown = true;
        return;
    }
    // Set before the view is stopped: load events raised by the stop then change nothing, and
    // queued loads and sleeping retries check the flag too.
    m_tornDown = true;
    cancelRetry();
    if (m_hostsChrome && m_assetId && m_env.chrome)
        m_env.chrome->unregisterView(m_view, *m_assetId);
    if (auto* page = qobject_cast<QWebEnginePage*>(m_view.data()))
        page->triggerAction(QWebEnginePage::Stop);
    else
        QMetaObject::invokeMethod(m_view, "stop");
    disconnect(m_view, nullptr, this, nullptr);
    if (m_pageBridge)
        m_pageBridge->attach(nullptr);
}

void WidgetWebBridge::load(const QUrl& url) {
    if (!m_view || !isLoadableWebURL(url))
        return;
    if (auto* page = qobject_cast<QWebEnginePage*>(m_view.data())) {
        page->load(url);
        return;
    }
    if (m_view->property("url").toUrl() == url)
        QMetaObject::invokeMethod(m_view, "reload");
    else
        m_view->setProperty("url", url);
}

void WidgetWebBridge::loadPage(const QUrl& target) {
    // Scroll is kept only when pageKey() gives the same page for both addresses; otherwise one
    // page's offset would be restored on another. The old request is needed for this, so it is
    // read before m_lastRequest is replaced.
    const QUrl previous = m_lastRequest ? *m_lastRequest : currentURL();
    if (m_lastRequestedIdentity && !previous.isEmpty() && pageKey(previous) == pageKey(m_url))
        captureScroll();
    else
        resetScroll();
    m_lastRequest = target;
    m_lastRequestedIdentity = requestIdentity(m_url);
    cancelRetry();
    load(target);
}

void WidgetWebBridge::captureScroll() {
    // Without a known offset an earlier pending restore stays, so a second reload before the page
    // has finished does not lose it.
    if (m_lastKnownScroll.hasOffset())
        m_pendingRestore = m_lastKnownScroll;
}

void WidgetWebBridge::resetScroll() {
    m_lastKnownScroll = {};
    m_pendingRestore.reset();
}

void WidgetWebBridge::reload(const QString& reason) {
    // The last address asked for comes before the one the view shows, so a page that never
    // appeared can be tried again. With neither, loading is reported as over.
    QUrl request = m_lastRequest ? *m_lastRequest : currentURL();
    if (request.isEmpty()) {
        reportLoading(false);
        return;
    }
    captureScroll();
    reportLoading(true);
    warn(reason);
    QPointer<WidgetWebBridge> self(this);
    // The load waits for a later pass of the event loop, so it does not start inside an engine
    // signal such as renderProcessTerminated.
    QMetaObject::invokeMethod(
        this,
        [self, request] {
            if (self && !self->m_tornDown)
                self->load(request);
        },
        Qt::QueuedConnection);
}

void WidgetWebBridge::recoverIfNeeded() {
    if (currentURL().isEmpty() && !viewIsLoading() && m_lastRequest)
        reload(u"Foregrounded — recovering widget"_s);
}

void WidgetWebBridge::cancelRetry() {
    // The waiting coroutine holds this token weakly: once dropped, the coroutine returns when its
    // sleep ends. The attempt count is left alone.
    m_retryToken.reset();
}

void WidgetWebBridge::scheduleRetry() {
    cancelRetry();
    const int n = ++m_retryAttempt;
    auto token = std::make_shared<bool>(true);
    m_retryToken = token;
    // The wait doubles with each attempt up to a minute: 2, 4, 8, 16, 32, then 60 seconds, since
    // 2^6 = 64 is cut to 60. Bounding n at 6 also keeps the shift in range.
    const auto delay = std::chrono::seconds(std::min<qint64>(qint64(1) << std::min(n, 6), 60));
    model::Clock& clock = m_env.clock ? *m_env.clock : model::Clock::system();
    QPointer<WidgetWebBridge> self(this);
    std::weak_ptr<bool> weak = token;
    // The lambda captures nothing: its values are passed as parameters, which live in the
    // coroutine's frame after the lambda object itself is gone.
    model::launch(this,
                  [](model::Clock& clock, std::chrono::milliseconds delay, QPointer<WidgetWebBridge> self,
                     std::weak_ptr<bool> weak, int n) -> QCoro::Task<void> {
                      try {
                          co_await clock.sleep(delay);
                      } catch (const model::ClockStopped&) {
                          co_return;
                      }
                      if (!self || weak.expired() || self->m_tornDown || !self->m_view)
                          co_return;
                      self->reload(u"Widget load failed — retrying (attempt "_s + QString::number(n) + u')');
                  }(clock, delay, self, weak, n));
}

void WidgetWebBridge::reportLoading(bool loading) {
    QPointer<WidgetWebBridge> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, loading] {
            // Compared when the queued call runs, not when it is made, so reports that were queued
            // earlier have already taken effect.
            if (!self || self->m_loading == loading)
                return;
            self->m_loading = loading;
            Q_EMIT self->loadingChanged();
        },
        Qt::QueuedConnection);
}

void WidgetWebBridge::onLoadingChanged(const QWebEngineLoadingInfo& info) {
    if (m_tornDown)
        return;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        reportLoading(true);
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        pageFinished();
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        pageFailed(info.errorCode());
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        break; // stopped by a newer load or by us: nothing changes
    }
}

// A new document has none of the effects of earlier scripts, so selection, translation and insets
// are sent again. Success also sets the attempt count to 0, so the next failure waits 2 seconds
// again.
void WidgetWebBridge::pageFinished() {
    if (!m_pendingSelectionJS.isEmpty())
        evaluate(m_pendingSelectionJS);
    if (!m_pendingTranslateJS.isEmpty())
        evaluate(m_pendingTranslateJS);
    if (m_hostsChrome && m_assetId && m_env.chrome)
        m_env.chrome->pushInsets(*m_assetId);
    m_retryAttempt = 0;
    cancelRetry();
    if (m_pendingRestore && m_pendingRestore->hasOffset()) {
        // The pending state is emptied first so that it is used once. It also becomes the last
        // known scroll, in case the page reloads before it reports an offset of its own. Loading
        // is reported as over only when the restore script has answered.
        const WidgetScrollState state = *m_pendingRestore;
        m_pendingRestore.reset();
        m_lastKnownScroll = state;
        QPointer<WidgetWebBridge> self(this);
        evaluate(state.restoreScript(), [self](const QVariant&) {
            if (self)
                self->reportLoading(false);
        });
        return;
    }
    reportLoading(false);
}

void WidgetWebBridge::pageFailed(int errorCode) {
    // The newer load reports for itself; a retry here would compete with it.
    if (errorCode == kAborted)
        return;
    // The engine does not say whether the load had committed; every failure is retried.
    reportLoading(false);
    scheduleRetry();
}

void WidgetWebBridge::onRenderProcessTerminated() {
    if (m_tornDown)
        return;
    captureScroll();
    reload(u"WebContent process terminated — reloading widget"_s);
}

void WidgetWebBridge::onNavigationRequested(QWebEngineNavigationRequest* request) {
    if (!request || m_tornDown)
        return;
    const bool link = request->navigationType() == QWebEngineNavigationRequest::LinkClickedNavigation;
    if (!allowNavigation(request->url(), link, request->isMainFrame()))
        request->reject();
}

// Only clicked links are judged; redirects, script navigations and the bridge's own loads go
// through. Address links are tested first, even on the page's own host. After that a link to the
// same host stays in the view, an http or https link to another host opens outside, and a mailto:
// link on a page with a host is refused with nothing opened, as it has no host.
bool WidgetWebBridge::allowNavigation(const QUrl& target, bool linkActivated, bool) {
    if (!linkActivated)
        return true;
    if (m_env.isAddressLink && m_env.isAddressLink(target)) {
        if (m_env.openAddress)
            m_env.openAddress(target);
        return false;
    }
    if (target.host() != currentURL().host()) {
        const QString scheme = target.scheme().toLower();
        if (scheme == u"http"_s || scheme == u"https"_s) {
            if (m_env.openExternally)
                m_env.openExternally(target);
            else
                WidgetOpener::installed().open(target.toString());
        }
        return false;
    }
    return true;
}

void WidgetWebBridge::onNewWindowRequested(QWebEngineNewWindowRequest* request) {
    if (request)
        openNewWindow(request->requestedUrl());
}

// No window is made here: the target goes to openAddress, openExternally or the installed opener.
// Unlike in allowNavigation(), the page's own host makes no difference, and schemes other than
// http and https are dropped.
void WidgetWebBridge::openNewWindow(const QUrl& target) {
    if (target.isEmpty())
        return;
    if (m_env.isAddressLink && m_env.isAddressLink(target)) {
        if (m_env.openAddress)
            m_env.openAddress(target);
        return;
    }
    const QString scheme = target.scheme().toLower();
    if (scheme != u"http"_s && scheme != u"https"_s)
        return;
    if (m_env.openExternally)
        m_env.openExternally(target);
    else
        WidgetOpener::installed().open(target.toString());
}

void WidgetWebBridge::evaluate(const QString& script, std::function<void(const QVariant&)> done) {
    if (!m_view) {
        if (done)
            done(QVariant());
        return;
    }
    // Only the page bridge hands a result back. Without it the script is sent off and `done` is
    // called at once with an empty value, so a caller that waits for it still goes on.
    if (m_pageBridge) {
        m_pageBridge->runJavaScript(script, std::move(done));
        return;
    }
    PageBridge::evaluate(m_view, script);
    if (done)
        done(QVariant());
}

bool WidgetWebBridge::onAppServerPage() const {
    return isAppServerPage(currentURL(), m_env.token.serverURL ? m_env.token.serverURL() : QString());
}

void WidgetWebBridge::handleMessage(const model::AnyCodable& body) {
    const auto* o = body.json().if_object();
    if (!o)
        return;
    const auto type = textField(*o, "type");
    if (!type)
        return;
    // Taken from any page, since it changes nothing but this bridge's own scroll state.
    if (*type == u"scrollPosition"_s) {
        m_lastKnownScroll = WidgetScrollState::fromMessage(body);
        return;
    }
    // Everything else speaks for the account: only an app-server page may send it.
    if (!onAppServerPage())
        return;
    if (*type == u"mapCamera"_s) {
        // Centre and zoom are required, and a message without them is dropped; a missing bearing
        // or pitch counts as 0.
        const auto lng = numberField(*o, "lng"), lat = numberField(*o, "lat"), zoom = numberField(*o, "zoom");
        if (!m_assetId || !lng || !lat || !zoom || !m_env.cameras)
            return;
        m_env.cameras->setCamera(
            {*lng, *lat, *zoom, numberField(*o, "bearing").value_or(0), numberField(*o, "pitch").value_or(0)},
            *m_assetId);
    } else if (*type == u"toolbar"_s || *type == u"keyboard"_s || *type == u"taps"_s) {
        if (!m_hostsChrome || !m_assetId || !m_env.chrome || !m_view)
            return;
        if (*type == u"toolbar"_s)
            m_env.chrome->setPageToolbar(member(*o, "items"), *m_assetId, m_view);
        else if (*type == u"keyboard"_s)
            m_env.chrome->setKeyboardField(member(*o, "field"), *m_assetId, m_view);
        else
            m_env.chrome->setGrabRegions(member(*o, "rects"), *m_assetId, m_view);
    } else if (*type == u"anchorTap"_s) {
        // A missing text is emitted as an invalid QVariant. targetAssetId is preferred, and
        // target_asset_id is read only when the first is absent or not a string.
        auto optional = [](const std::optional<QString>& t) { return t ? QVariant(*t) : QVariant(); };
        auto target = textField(*o, "targetAssetId");
        if (!target)
            target = textField(*o, "target_asset_id");
        Q_EMIT anchorTapped(optional(textField(*o, "anchor")), optional(textField(*o, "name")),
                            optional(target));
    } else if (*type == u"session"_s) {
        const auto session = textField(*o, "session");
        if (!m_assetId || !session || !m_view)
            return;
        handOverSession(*session);
    }
}

// Posts the page's session to the server and sends the page the one from the reply. The
// environment is copied into the coroutine, so its functions can be called without going through
// the bridge, which may be deleted during the wait.
void WidgetWebBridge::handOverSession(const QString& session) {
    QPointer<WidgetWebBridge> self(this);
    model::launch(
        this,
        [](QPointer<WidgetWebBridge> self, WidgetWebEnvironment env, QString session,
           QString assetId) -> QCoro::Task<void> {
            std::optional<QString> result;
            const auto token = env.token.token ? env.token.token() : std::nullopt;
            const QString server = env.token.serverURL ? env.token.serverURL() : QString();
            // The id is percent-encoded so that a reserved character cannot change the path: "a/b"
            // becomes "a%2Fb". Strict parsing leaves a malformed address invalid, and the request
            // is then skipped.
            const QUrl url(server + u"/api/views/"_s + QString::fromLatin1(QUrl::toPercentEncoding(assetId)) +
                               u"/session"_s,
                           QUrl::StrictMode);
            if (token && !token->isEmpty() && env.network && url.isValid() && !server.isEmpty()) {
                QNetworkRequest request(url);
                request.setTransferTimeout(timeoutSeconds * 1000);
                request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
                request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
                const QByteArray s = session.toUtf8();
                const QByteArray body = model::JSONEncoder::serialize(boost::json::object{
                    {"session",
                     boost::json::string(std::string_view(s.constData(), std::size_t(s.size())))}});
                QNetworkReply* reply = env.network->post(request, body);
                co_await qCoro(reply).waitForFinished(std::chrono::seconds(timeoutSeconds));
                // Deletion is only scheduled here, so the reply can still be read below, where
                // nothing is awaited any more.
                reply->deleteLater();
                if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200) {
                    try {
                        const auto doc = model::parseJSON(reply->readAll());
                        if (const auto* o = doc.if_object())
                            result = textField(*o, "session");
                    } catch (const model::DecodingError&) {
                    }
                }
            }
            // The bridge or its view may have gone during the wait, so both are checked again
            // before the page is answered.
            if (!self || !self->m_view || self->m_tornDown)
                co_return;
            // The page gets an answer either way; a failure is the null session.
            self->evaluate(sessionReceiveScript(sessionMessage(result)));
        }(self, m_env, session, *m_assetId));
}

void WidgetWebBridge::warn(const QString& message) {
    // A warn function in the environment replaces the log; with neither, the message is dropped.
    if (m_env.warn) {
        m_env.warn(message);
        return;
    }
    if (auto* log = services::LoggingService::shared())
        log->warn(message, u"WebWidgetView"_s);
}

} // namespace tarvik::widgets::web
