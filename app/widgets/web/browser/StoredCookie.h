#pragma once
// One cookie of a browser cell as its keyring mirror keeps it, and the mirror's JSON form: an array
// of objects with the keys "name", "value", "domain", "path", "expires" (seconds since 1970, left out
// for a session cookie), "httpOnly", "secure" and "sameSite" (left out when the cookie names none).
#include <QByteArray>
#include <QNetworkCookie>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::widgets::web {

struct StoredCookie {
    QString name;
    QString value;
    QString domain;
    QString path;
    std::optional<double> expires;
    bool httpOnly = false;
    bool secure = false;
    std::optional<QString> sameSite;
    friend bool operator==(const StoredCookie&, const StoredCookie&) = default;

    static StoredCookie from(const QNetworkCookie& cookie);
    // The engine's cookie, or none when it cannot be one (no name). A domain without a leading dot
    // is the host of a host-only cookie: it comes back host-only, set for `origin()`.
    std::optional<QNetworkCookie> makeCookie() const;
    // The page address the cookie is set for.
    QUrl origin() const;
};

QByteArray encodeStoredCookies(const std::vector<StoredCookie>& cookies);
// A JSON array of cookie objects, each with name, value, domain, path, httpOnly and secure; any
// fault (not JSON, not an array, a missing or mistyped key) gives none: nothing is restored.
std::optional<std::vector<StoredCookie>> decodeStoredCookies(const QByteArray& json);

} // namespace tarvik::widgets::web
