/*
 * Makes each asset's page once, with its profile, scripts and cookie mirror, and moves that single
 * item between the hosts that show it. Creation runs in a fixed order: profile, page, scripts,
 * navigation filter, mirror, and then a coroutine that restores the cookies before the first
 * address loads. Hosts are listed per asset in claim order: a claim takes the view, and a release
 * hands it to the newest remaining host in a window or leaves it without a visual parent. At the
 * end of the run, `closeMirrors` cuts the mirrors off from the keyring, and `closeViews` deletes
 * pages, mirrors and profiles in that order.
 */
#include "widgets/web/browser/BrowserCellRegistry.h"

#include "device/browser/BrowserPageScript.h"
#include "model/async/Launch.h"
#include "services/LoggingService.h"
#include "widgets/web/bridge/PageBridge.h"
#include "widgets/web/browser/BrowserHostView.h"
#include "widgets/web/browser/BrowserProfile.h"
#include "widgets/web/browser/BrowserProfileSync.h"
#include "widgets/web/browser/BrowserToolPages.h"
#include "widgets/web/page/WebAddress.h"
#include "widgets/web/widget/ViewScript.h"
#include "widgets/web/widget/WidgetWebViewRegistry.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWebEngineProfile>
#include <QWebEngineCookieStore>
#include <QWebEngineScript>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {

const char* const kWebViewMark = "tarvikBrowserAsset";

} // namespace

BrowserCellRegistry::BrowserCellRegistry(QObject* parent)
    : QObject(parent) {}

// Children go in the order they were made, which puts a cell's profile before its page.
BrowserCellRegistry::~BrowserCellRegistry() {
    closeViews();
}

// The application object is the parent and deletes the registry with its other children, so the
// first call belongs after the application was made.
BrowserCellRegistry& BrowserCellRegistry::shared() {
    static auto* registry = new BrowserCellRegistry(QCoreApplication::instance());
    return *registry;
}

// Reading a property that was never set gives an invalid QVariant, so the presence of the mark
// decides, not its value.
bool BrowserCellRegistry::isWebView(const QQuickItem* item) const {
    return item && item->property(kWebViewMark).isValid();
}

QQuickItem* BrowserCellRegistry::webView(const QString& assetId, const std::optional<QString>& startURL,
                                         const std::optional<QString>& userAgent, QQmlEngine* engine) {
    // Looked up before the engine is checked: a caller without an engine still gets a view that
    // exists.
    if (QQuickItem* existing = m_byAsset.value(assetId))
        return existing;
    if (!engine || assetId.isEmpty())
        return nullptr;

    QQuickWebEngineProfile* profile = m_env.makeProfile ? m_env.makeProfile(assetId, userAgent, this)
                                                        : makeBrowserProfile(assetId, userAgent, this);
    QQmlComponent component(engine, QUrl(u"qrc:/qt/qml/Tarvik/Widgets/BrowserPage.qml"_s));
    // Creation is split in two so that the profile is in place before the page's bindings and
    // completion handlers run in `completeCreate`.
    QObject* made = component.beginCreate(engine->rootContext());
    auto* view = qobject_cast<QQuickItem*>(made);
    if (!view) {
        delete made;
        if (auto* log = services::LoggingService::shared())
            log->warn(u"Browser "_s + assetId + u" could not make its page: "_s + component.errorString(),
                      u"BrowserCell"_s);
        return nullptr;
    }
    view->setParent(this); // the registry keeps it for the run; hosts only show it
    // Without this the QML engine could garbage-collect the item once no script refers to it,
    // while `m_byAsset` still holds the raw pointer.
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
    view->setProperty("profile", QVariant::fromValue(static_cast<QObject*>(profile)));
    view->setProperty(kWebViewMark, assetId);
    component.completeCreate();
    // The tools' page object, with its guard, in every document of the cell before the page's own
    // scripts run.
    QWebEngineScript tools;
    tools.setName(u"tarvik-browser-tools"_s);
    tools.setInjectionPoint(QWebEngineScript::DocumentCreation);
    tools.setWorldId(browserToolsWorld);
    tools.setRunsOnSubFrames(true);
    tools.setSourceCode(device::browserPageScript());
    // The watch over agents' scripts in the frames of its documents from their start.
    PageBridge::insertScripts(view, {tools, agentFrameGuard()});
    // The signal comes from a QML type known here only as an item, so it is found by name in the
    // meta-object and connected by index. The connection is direct because the request has to be
    // answered while the signal is being delivered.
    const QMetaObject* meta = view->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Signal &&
            meta->method(i).name() == "navigationRequested")
            QMetaObject::connect(
                view, i, this,
                metaObject()->indexOfSlot("refuseForeignSchemes(QWebEngineNavigationRequest*)"),
                Qt::DirectConnection);
    }

    m_byAsset.insert(assetId, view);
    WidgetWebViewRegistry::shared().registerView(assetId, view);
    auto* sync = new BrowserProfileSync(assetId, profile->cookieStore(), m_env.secrets, m_env.clock, this);
    m_syncs.insert(assetId, sync);

    std::optional<QUrl> first;
    if (startURL) {
        // Strict parsing yields an empty URL for malformed text, where the default mode would
        // repair it, for instance by encoding a space.
        const QUrl url(*startURL, QUrl::StrictMode);
        if (isLoadableWebURL(url))
            first = url; // http(s) only: the server's text never loads a file or a script address
    }
    // The values go in as parameters, not captures: a coroutine copies its parameters into its
    // frame, while the lambda object is gone after this statement. The QPointers tell after the
    // wait whether `closeViews` deleted something meanwhile.
    model::launch(this,
                  [](QPointer<BrowserCellRegistry> self, QPointer<BrowserProfileSync> sync,
                     QPointer<QQuickItem> view, QString assetId,
                     std::optional<QUrl> first) -> QCoro::Task<void> {
                      if (sync)
                          co_await sync->restore();
                      // Checked after the restore, since the view may have gone during it; then
                      // neither a load nor `ready` follows.
                      if (!self || !view)
                          co_return;
                      if (first) {
                          if (auto* log = services::LoggingService::shared())
                              log->debug(u"Browser "_s + assetId + u" first load "_s +
                                             first->toString(QUrl::FullyEncoded),
                                         u"BrowserCell"_s);
                          view->setProperty("url", *first);
                      }
                      Q_EMIT self->ready(assetId);
                  }(QPointer(this), QPointer(sync), QPointer(view), assetId, first));
    return view;
}

// Only refuses; an accepted request is left untouched and takes its normal course.
void BrowserCellRegistry::refuseForeignSchemes(QWebEngineNavigationRequest* request) {
    if (!request || isBrowsableURL(request->url()))
        return;
    request->reject();
    if (auto* log = services::LoggingService::shared())
        log->warn(u"Browser refused an address of the scheme \""_s + request->url().scheme() +
                      u"\": it would leave the program"_s,
                  u"BrowserCell"_s);
}

// Also drops the entries of hosts that were destroyed, which their QPointers show as null.
void BrowserCellRegistry::prune(const QString& assetId, const BrowserHostView* host) {
    auto it = m_hosts.find(assetId);
    if (it == m_hosts.end())
        return;
    std::erase_if(*it, [host](const QPointer<BrowserHostView>& h) { return !h || h.data() == host; });
}

std::vector<BrowserHostView*> BrowserCellRegistry::hosts(const QString& assetId) const {
    std::vector<BrowserHostView*> out;
    for (const auto& h : m_hosts.value(assetId))
        if (h)
            out.push_back(h.data());
    return out;
}

void BrowserCellRegistry::claim(BrowserHostView* host) {
    if (!host)
        return;
    QQuickItem* view = m_byAsset.value(host->assetId());
    if (!view)
        return;
    // Removing the host before appending it keeps it in the list once and makes a repeated claim
    // the newest.
    prune(host->assetId(), host);
    m_hosts[host->assetId()].push_back(QPointer(host));
    attach(view, host);
}

void BrowserCellRegistry::release(BrowserHostView* host) {
    if (!host)
        return;
    const QString assetId = host->assetId();
    prune(assetId, host);
    QQuickItem* view = m_byAsset.value(assetId);
    // When another host shows the view, the releasing one only leaves the list and the view stays
    // where it is.
    if (!view || view->parentItem() != host)
        return;
    const auto list = m_hosts.value(assetId);
    // Newest claim first: with A, B and C listed and C released, B gets the view if it is in a
    // window, otherwise A.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (*it && (*it)->window()) {
            attach(view, it->data());
            return;
        }
    }
    view->setParentItem(nullptr); // kept with its page and history until a host claims it again
}

void BrowserCellRegistry::attach(QQuickItem* view, BrowserHostView* host) {
    // A host that already shows the view gets no second `claimed`.
    if (!view || !host || view->parentItem() == host)
        return;
    // Changes only the visual parent; the QObject parent stays the registry, so a host's end does
    // not delete the view.
    view->setParentItem(host);
    host->fitView();
    Q_EMIT host->claimed(view);
}

void BrowserCellRegistry::closeMirrors() {
    // Cleared first, so that a view made from now on gets a mirror without a keyring. The wait
    // comes last, after the existing mirrors were detached.
    m_env.secrets = nullptr;
    for (BrowserProfileSync* sync : std::as_const(m_syncs))
        sync->detachSecrets();
    BrowserProfileSync::waitForKeyringCalls();
}

void BrowserCellRegistry::closeViews() {
    // The maps are emptied before anything is deleted, so a lookup or a `release` made during the
    // deletions finds no entry instead of a dying view.
    const auto views = std::exchange(m_byAsset, {});
    const auto syncs = std::exchange(m_syncs, {});
    m_hosts.clear();
    qDeleteAll(views);
    qDeleteAll(syncs);
    // The profiles this registry made; one handed in by the environment stays with its owner.
    qDeleteAll(findChildren<QQuickWebEngineProfile*>(Qt::FindDirectChildrenOnly));
}

// `assetId` is a reference that can end with its caller, as when a cell passes its own member
// while being destroyed, so it is read before the first suspension and not after. An asset without
// a mirror finishes at once.
QCoro::Task<void> BrowserCellRegistry::flush(const QString& assetId) {
    QPointer<BrowserProfileSync> sync = m_syncs.value(assetId);
    if (sync)
        co_await sync->saveNow();
}

} // namespace tarvik::widgets::web
