/*
 * Decides whether a page belongs to the account's server by comparing its path, scheme, host and
 * port.
 */
#include "widgets/web/bridge/AppServerPage.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

bool isAppServerPage(const QUrl& page, const QString& serverURL) {
    if (page.isEmpty() || !page.isValid())
        return false;
    const QUrl server(serverURL, QUrl::StrictMode);
    if (serverURL.isEmpty() || !server.isValid())
        return false;
    // Kept encoded so that an escaped slash is no separator: "/view%2Fx" fails.
    // "/api/widgets/7/render" passes, "/api/widgets/7" does not.
    const QString path = page.path(QUrl::FullyEncoded);
    const bool pathQualifies =
        path.startsWith(u"/view/"_s) || (path.startsWith(u"/api/widgets/"_s) && path.endsWith(u"/render"_s));
    return pathQualifies && page.scheme().toLower() == server.scheme().toLower() &&
           page.host().toLower() == server.host().toLower() && page.port() == server.port();
}

} // namespace tarvik::widgets::web
