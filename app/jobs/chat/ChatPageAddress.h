#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tarvik::jobs {

// The server's origin as a page's `location.origin` writes it ("https://host.example", the host
// lower-cased, a scheme's default port left out); empty when the address is not an http(s) address
// with a host.
QString serverOriginOf(const QString& serverBase);

// Whether two addresses have one origin: the same scheme (http or https), the same host (letter case
// aside) and the same port, a scheme's default port counting as no port.
bool sameOrigin(const QUrl& a, const QUrl& b);
// The same for an origin as a page reports it ("https://host.example:8443", "null").
bool isServerOrigin(const QString& origin, const QString& serverBase);

// The page's address for a conversation: the server address's path followed by
// "/v2-chat/<scene>" (with "embed=1") for "new", else "/v2-job/<id>"; then the token (when there is
// one) and the cache-buster, added to the server address's own query. Ids and the token are one
// percent-encoded component each; an id "." or ".." (which a browser would resolve out of the path)
// gives no address.
struct ChatPageAddress {
    QString text; // as logged (the log sink masks the token)
    QUrl url;     // invalid when there is no page to load
};
ChatPageAddress chatPageAddress(const QString& serverBase, const QString& conversationId,
                                const QString& newJobSceneId, const std::optional<QString>& token,
                                qint64 nowMilliseconds);

// Whether a page address is one of the server's chat pages ("/v2-chat/…", "/v2-job/…" under the
// server address's path, on its origin): the only loads of a chat view that carry the token.
bool isChatPageAddress(const QUrl& page, const QString& serverBase);

} // namespace tarvik::jobs
