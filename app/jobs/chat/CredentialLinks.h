#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tarvik::jobs {

// The token of a credential-collection link ("/collect/<token>", one segment, no "serverUrl" query
// item) on the server's own origin; nothing for any other link.
std::optional<QString> collectToken(const QUrl& url, const QString& serverOrigin);

} // namespace tarvik::jobs
