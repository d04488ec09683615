#pragma once

#include <QString>
#include <QUrl>

namespace tarvik::shell {

// Whether an id taken from a "tarvik" link may reach the router: not empty, and free of "/", "?",
// "#" and "..", so that it cannot change the path or query of the requests built from it.
bool isValidLinkId(const QString& id);

// The link's text with the value of every query item named like a secret ("token", "code",
// anything ending in "token") replaced by "<redacted>": what a log line may show of a link.
QString redactedLink(const QUrl& link);

} // namespace tarvik::shell
