/*
 * Puts the bearer token on main-frame loads and stops redirects that would cross between addresses
 * that carry it and addresses that don't. Both classes ask PageTokenSource::carries, so they agree
 * on where that border lies. The guard keeps the last main-frame address in m_lastHop; a crossing
 * redirect is rejected and loaded again from the event loop, which makes it a new request for the
 * interceptor to judge.
 */
#include "widgets/web/bridge/PageTokenInterceptor.h"

#include "widgets/web/bridge/AppServerPage.h"

#include <QPointer>
#include <QWebEnginePage>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

PageTokenInterceptor::PageTokenInterceptor(Source source, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , m_source(std::move(source)) {}

void PageTokenInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
        return;
    // Server and token are asked for on each main-frame request, so a change of either applies
    // from the next load.
    const QString server = m_source.serverURL ? m_source.serverURL() : QString();
    if (!m_source.carries(info.requestUrl(), server))
        return;
    const std::optional<QString> token = m_source.token ? m_source.token() : std::nullopt;
    if (!token || token->isEmpty())
        return;
    info.setHttpHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token->toUtf8());
}

} // namespace tarvik::widgets::web

namespace tarvik::widgets::web {

PageRedirectGuard* PageRedirectGuard::forView(QObject* view, PageTokenSource source) {
    if (!view)
        return nullptr;
    // One guard per view: on a later call the existing one keeps its own source and the one passed
    // in is dropped.
    if (auto* existing = view->findChild<PageRedirectGuard*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new PageRedirectGuard(view, std::move(source));
}

PageRedirectGuard::PageRedirectGuard(QObject* view, PageTokenSource source)
    : QObject(view)
    , m_source(std::move(source)) {
    if (auto* page = qobject_cast<QWebEnginePage*>(view)) {
        connect(page, &QWebEnginePage::navigationRequested, this,
                [this](QWebEngineNavigationRequest& request) { decide(request); });
        return;
    }
    // A QML WebEngineView hands the request over as a pointer.
    const int signal = view->metaObject()->indexOfSignal("navigationRequested(QWebEngineNavigationRequest*)");
    // Both lookups match the signature text exactly; if either gives -1, nothing is connected. The
    // connection is direct because the request must be decided before the engine goes on with it.
    const int slot = metaObject()->indexOfSlot("navigationRequested(QWebEngineNavigationRequest*)");
    if (signal >= 0 && slot >= 0)
        QMetaObject::connect(view, signal, this, slot, Qt::DirectConnection);
}

bool PageRedirectGuard::mustLoadAfresh(const QUrl& from, const QUrl& to, const QString& serverURL) {
    return isAppServerPage(from, serverURL) != isAppServerPage(to, serverURL);
}

void PageRedirectGuard::navigationRequested(QWebEngineNavigationRequest* request) {
    if (request)
        decide(*request);
}

void PageRedirectGuard::decide(QWebEngineNavigationRequest& request) {
    if (!request.isMainFrame())
        return;
    const QUrl to = request.url();
    // Any other navigation starts a new chain. For A redirecting to B and then C, the comparisons
    // are A with B, then B with C.
    if (request.navigationType() != QWebEngineNavigationRequest::RedirectNavigation) {
        m_lastHop = to;
        return;
    }
    const QUrl from = m_lastHop;
    m_lastHop = to;
    const QString server = m_source.serverURL ? m_source.serverURL() : QString();
    if (m_source.carries(from, server) == m_source.carries(to, server))
        return;
    request.reject();
    // A crossing redirect to another scheme stays stopped and is not loaded again.
    const auto scheme = to.scheme().toLower();
    if (scheme != u"http"_s && scheme != u"https"_s)
        return;
    // After the engine has dropped the stopped hop.
    QPointer<QObject> view = parent();
    QMetaObject::invokeMethod(
        this,
        [view, to] {
            if (!view)
                return;
            if (auto* page = qobject_cast<QWebEnginePage*>(view.data()))
                page->load(to);
            else
                view->setProperty("url", to);
        },
        Qt::QueuedConnection);
}

} // namespace tarvik::widgets::web
