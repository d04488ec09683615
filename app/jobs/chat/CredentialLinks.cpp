#include "jobs/chat/CredentialLinks.h"

#include "jobs/chat/ChatPageAddress.h"

#include <QUrlQuery>

namespace tarvik::jobs {

std::optional<QString> collectToken(const QUrl& url, const QString& serverOrigin) {
    // Only links of the server itself open the sheet: a page cannot send the user's credentials to
    // a request of another server by linking to it.
    if (!sameOrigin(url, QUrl(serverOrigin, QUrl::StrictMode)))
        return std::nullopt;
    const QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(u"/collect/"))
        return std::nullopt;
    QString rest = path.mid(9);
    while (rest.startsWith(u'/'))
        rest.remove(0, 1);
    while (rest.endsWith(u'/'))
        rest.chop(1);
    if (rest.isEmpty() || rest.contains(u'/'))
        return std::nullopt;
    if (url.hasQuery() && QUrlQuery(url).hasQueryItem(QStringLiteral("serverUrl")))
        return std::nullopt;
    return rest;
}

} // namespace tarvik::jobs
