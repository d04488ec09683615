/*
 * Ties a web view to a cell through the view's meta-object, finding its properties and signals by
 * name. attach() writes this object into the view's delegate property and connects the signals; a
 * property change then runs refresh(), which has the cell state copy the view's values. The
 * navigation, new-window and process handlers first check isDelegate(), because their connections
 * remain when another coordinator later takes the delegate property. refresh() has no such check,
 * so the state goes on following the view.
 */
#include "widgets/web/browser/BrowserCoordinator.h"

#include "services/LoggingService.h"
#include "widgets/web/browser/BrowserCellState.h"
#include "widgets/web/page/WebAddress.h"

#include <QMetaMethod>
#include <QMetaProperty>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {

// Matches on the bare name, where QMetaObject::indexOfSignal would need the parameter types too.
// Inherited signals are searched as well, the first match wins, and -1 means the view has none.
int signalIndex(const QObject* view, const char* name) {
    const QMetaObject* meta = view->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() == QMetaMethod::Signal && m.name() == name)
            return i;
    }
    return -1;
}

services::LoggingService* logger() {
    return services::LoggingService::shared();
}

} // namespace

BrowserCoordinator::BrowserCoordinator(BrowserCellState* state, QObject* parent)
    : FileTransferWebDelegate(parent)
    , m_state(state) {}

QString BrowserCoordinator::navigationTypeText(int type) {
    switch (static_cast<QWebEngineNavigationRequest::NavigationType>(type)) {
    case QWebEngineNavigationRequest::LinkClickedNavigation:
        return u"link"_s;
    case QWebEngineNavigationRequest::FormSubmittedNavigation:
        return u"form"_s;
    case QWebEngineNavigationRequest::BackForwardNavigation:
        return u"back-forward"_s;
    case QWebEngineNavigationRequest::ReloadNavigation:
        return u"reload"_s;
    case QWebEngineNavigationRequest::TypedNavigation:
    case QWebEngineNavigationRequest::OtherNavigation:
        return u"script-or-load"_s;
    // Redirects get the same text as values outside the enum.
    case QWebEngineNavigationRequest::RedirectNavigation:
        break;
    }
    return u"unknown"_s;
}

// Reads the property back from the view, so the coordinator that wrote it last is the delegate. A
// destroyed view clears m_view and gives false.
bool BrowserCoordinator::isDelegate() const {
    return m_view && m_view->property("delegate").value<QObject*>() == this;
}

void BrowserCoordinator::attach(QObject* view, const QString& assetId) {
    if (!view)
        return;
    m_assetId = assetId;
    if (m_state)
        m_state->setWebView(view);
    // Without this, attaching the same view again would double its connections and run each
    // handler twice per signal.
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    setPanelAnchor(view);
    // Stored as a plain QObject pointer, the type isDelegate() reads back.
    view->setProperty("delegate", QVariant::fromValue(static_cast<QObject*>(this)));

    const QMetaObject* meta = view->metaObject();
    const int refreshSlot = metaObject()->indexOfSlot("refresh()");
    // A name the view lacks yields an invalid property, which has no notify signal and is passed
    // over. refresh() takes no arguments, so it fits a notify signal of whatever signature.
    for (const char* name : {"canGoBack", "canGoForward", "loading", "loadProgress", "url"}) {
        const QMetaProperty property = meta->property(meta->indexOfProperty(name));
        if (property.hasNotifySignal())
            QMetaObject::connect(view, property.notifySignalIndex(), this, refreshSlot, Qt::DirectConnection);
    }
    const std::pair<const char*, const char*> links[] = {
        {"loadingChanged", "refresh()"},
        {"navigationRequested", "onNavigationRequested(QWebEngineNavigationRequest*)"},
        {"newWindowRequested", "onNewWindowRequested(QWebEngineNewWindowRequest*)"},
        {"renderProcessTerminated", "onRenderProcessTerminated()"},
    };
    for (const auto& [signal, slot] : links) {
        // Either index is -1 when the name is not found, and that link is left out. Where
        // loadingChanged is also the notify signal of "loading", refresh() runs twice; the second
        // run finds nothing changed and emits nothing.
        const int s = signalIndex(view, signal);
        const int m = metaObject()->indexOfSlot(slot);
        if (s >= 0 && m >= 0)
            QMetaObject::connect(view, s, this, m, Qt::DirectConnection);
    }
    // The view may have loaded its page before it came here, so its present values are copied
    // without waiting for a change.
    refresh();
}

void BrowserCoordinator::refresh() {
    if (m_state && m_view)
        m_state->update(m_view);
}

void BrowserCoordinator::onNavigationRequested(QWebEngineNavigationRequest* request) {
    if (!isDelegate() || !request || !request->isMainFrame())
        return; // frames: allowed, not logged
    const QString url = request->url().isEmpty() ? u"?"_s : request->url().toString(QUrl::FullyEncoded);
    if (auto* log = logger())
        log->debug(u"Browser "_s + m_assetId + u" navigates ("_s +
                       navigationTypeText(request->navigationType()) + u") \u2192 "_s + url,
                   u"BrowserCell"_s);
    // Allowed as it is: the engine turns attachments and unshowable types into downloads.
}

void BrowserCoordinator::onNewWindowRequested(QWebEngineNewWindowRequest* request) {
    if (!isDelegate() || !request)
        return;
    // The cell never opens a second window: the page opens in this view (http and https only).
    const QUrl url = request->requestedUrl();
    // Writing the url property starts the load in this view. An address of another kind is dropped
    // and the current page stays.
    if (m_view && isLoadableWebURL(url))
        m_view->setProperty("url", url);
}

void BrowserCoordinator::onRenderProcessTerminated() {
    if (!isDelegate() || !m_view)
        return;
    if (auto* log = logger())
        log->warn(u"Browser "_s + m_assetId + u" web content process terminated \u2014 reloading"_s,
                  u"BrowserCell"_s);
    // Queued, so the reload starts from the event loop after the view has finished emitting its
    // termination signal.
    QMetaObject::invokeMethod(m_view, "reload", Qt::QueuedConnection);
}

} // namespace tarvik::widgets::web
