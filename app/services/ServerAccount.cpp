/*
 * Derives the text shown for an account's server from its url.
 */
#include "ServerAccount.h"

#include <QUrl>

namespace tarvik::services {

QString ServerAccount::displayHost() const {
    if (url.isEmpty())
        return QStringLiteral("Tarvik Cloud");
    const QUrl parsed(url, QUrl::StrictMode);
    // "example.org" without a scheme parses as a path, so it has no host.
    if (!parsed.isValid() || parsed.host().isEmpty())
        return url;
    return parsed.host();
}

} // namespace tarvik::services
