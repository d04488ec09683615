#pragma once
// Puts the signed-in user's bearer token on the page loads that may carry it, and on no other.
//
// Install on a web profile (QQuickWebEngineProfile/QWebEngineProfile::setUrlRequestInterceptor).
// Every request passes here: the header "Authorization" is set only on a main-frame request whose
// URL is an app-server page (isAppServerPage) while there is a token; sub-resource, frame and script
// requests never get it.
//
// The engine does not ask the interceptor again on a redirect, and it carries the headers of the
// first hop into the next. So every view that loads with such a profile also gets a
// PageRedirectGuard: a main-frame redirect that would change whether the token goes along (leaving
// the server, or arriving on it) is stopped before it is sent, and its target loaded afresh, which
// passes the interceptor again. A redirect that stays on the same side follows as usual.
#include "widgets/web/bridge/PageTokenSource.h"

#include <QUrl>
#include <QWebEngineNavigationRequest>
#include <QWebEngineUrlRequestInterceptor>

namespace tarvik::widgets::web {

class PageTokenInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
  public:
    using Source = PageTokenSource;
    explicit PageTokenInterceptor(Source source, QObject* parent = nullptr);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

  private:
    Source m_source;
};

class PageRedirectGuard : public QObject {
    Q_OBJECT
  public:
    // The guard watching a QML WebEngineView or a QWebEnginePage, made on first call as a child of it.
    static PageRedirectGuard* forView(QObject* view, PageTokenSource source);

    // Whether a redirect from one main-frame URL to another changes whether the token is carried.
    static bool mustLoadAfresh(const QUrl& from, const QUrl& to, const QString& serverURL);

  private Q_SLOTS:
    void navigationRequested(QWebEngineNavigationRequest* request);

  private:
    PageRedirectGuard(QObject* view, PageTokenSource source);
    void decide(QWebEngineNavigationRequest& request);

    PageTokenSource m_source;
    QUrl m_lastHop;
};

} // namespace tarvik::widgets::web
