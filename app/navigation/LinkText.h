#pragma once

#include <QString>
#include <QUrl>

namespace tarvik::navigation {

// The host of a link exactly as it was written, letter case and all ("tarvik://Scene/x" gives
// "Scene"); empty when the link has no host. QUrl writes hosts in lower case, so the kind of a
// "tarvik" link is read from its text.
QString linkHost(const QString& link);

// The link's text with the value of every query item named like a secret ("token", "code",
// anything ending in "token") replaced by "<redacted>": what a log line may show of a link.
QString redactedLink(const QUrl& link);

} // namespace tarvik::navigation
