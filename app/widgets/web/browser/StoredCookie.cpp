/*
 * Carries cookies between the engine's QNetworkCookie, a plain struct and JSON bytes. from() and
 * encodeStoredCookies() lead to the bytes; decodeStoredCookies() and makeCookie() lead back.
 * makeCookie() drops a domain without a leading dot, so whoever sets such a cookie also needs
 * origin(), which still carries the host. An expiry or same-site policy that a cookie lacks stays
 * absent in both directions.
 */
#include "widgets/web/browser/StoredCookie.h"

#include "model/coding/Coding.h"
#include "model/coding/CodingJSON.h"
#include "model/coding/DecodingError.h"

#include <QDateTime>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {

QString text(const boost::json::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The size is passed along, so a null character inside a value does not cut it short.
boost::json::string json(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    return boost::json::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// The default policy gives none, so the key is left out of the JSON and makeCookie() later leaves
// the policy untouched.
std::optional<QString> sameSiteText(QNetworkCookie::SameSite policy) {
    switch (policy) {
    case QNetworkCookie::SameSite::None:
        return u"None"_s;
    case QNetworkCookie::SameSite::Lax:
        return u"Lax"_s;
    case QNetworkCookie::SameSite::Strict:
        return u"Strict"_s;
    case QNetworkCookie::SameSite::Default:
        break;
    }
    return std::nullopt;
}

} // namespace

StoredCookie StoredCookie::from(const QNetworkCookie& cookie) {
    StoredCookie c;
    c.name = QString::fromUtf8(cookie.name());
    c.value = QString::fromUtf8(cookie.value());
    c.domain = cookie.domain();
    c.path = cookie.path();
    // Milliseconds become seconds with a fraction: 1700000000500 ms is kept as 1700000000.5. A
    // session cookie keeps no expiry, which is what makes it a session cookie again in
    // makeCookie().
    if (!cookie.isSessionCookie() && cookie.expirationDate().isValid())
        c.expires = static_cast<double>(cookie.expirationDate().toMSecsSinceEpoch()) / 1000.0;
    c.httpOnly = cookie.isHttpOnly();
    c.secure = cookie.isSecure();
    c.sameSite = sameSiteText(cookie.sameSitePolicy());
    return c;
}

std::optional<QNetworkCookie> StoredCookie::makeCookie() const {
    if (name.isEmpty())
        return std::nullopt;
    QNetworkCookie cookie(name.toUtf8(), value.toUtf8());
    if (domain.startsWith(u'.'))
        cookie.setDomain(domain);
    cookie.setPath(path);
    if (expires)
        cookie.setExpirationDate(
            QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(*expires * 1000.0), Qt::UTC));
    cookie.setSecure(secure);
    cookie.setHttpOnly(httpOnly);
    // Compared in lower case, so "Lax" as sameSiteText() writes it and "lax" both match. Any other
    // text leaves the engine's default policy.
    if (sameSite) {
        const QString s = sameSite->toLower();
        if (s == u"none"_s)
            cookie.setSameSitePolicy(QNetworkCookie::SameSite::None);
        else if (s == u"lax"_s)
            cookie.setSameSitePolicy(QNetworkCookie::SameSite::Lax);
        else if (s == u"strict"_s)
            cookie.setSameSitePolicy(QNetworkCookie::SameSite::Strict);
    }
    return cookie;
}

// The domain ".example.org" with `secure` set and the path "docs" gives the scheme https, the host
// example.org and the path "/", because a path without a leading slash is replaced as a whole.
QUrl StoredCookie::origin() const {
    QString host = domain;
    if (host.startsWith(u'.'))
        host.remove(0, 1);
    QUrl url;
    url.setScheme(secure ? u"https"_s : u"http"_s);
    url.setHost(host);
    url.setPath(path.startsWith(u'/') ? path : u"/"_s);
    return url;
}

QByteArray encodeStoredCookies(const std::vector<StoredCookie>& cookies) {
    boost::json::array out;
    out.reserve(cookies.size());
    for (const auto& c : cookies) {
        boost::json::object o;
        o["name"] = json(c.name);
        o["value"] = json(c.value);
        o["domain"] = json(c.domain);
        o["path"] = json(c.path);
        if (c.expires)
            o["expires"] = *c.expires;
        o["httpOnly"] = c.httpOnly;
        o["secure"] = c.secure;
        if (c.sameSite)
            o["sameSite"] = json(*c.sameSite);
        out.push_back(std::move(o));
    }
    return model::JSONEncoder::serialize(boost::json::value(std::move(out)));
}

// An empty array gives an empty list, which is not the same as none. A single bad element discards
// the cookies already read before it.
std::optional<std::vector<StoredCookie>> decodeStoredCookies(const QByteArray& bytes) {
    boost::json::value doc;
    try {
        doc = model::parseJSON(bytes);
    } catch (const model::DecodingError&) {
        return std::nullopt;
    }
    const auto* array = doc.if_array();
    if (!array)
        return std::nullopt;
    std::vector<StoredCookie> out;
    for (const auto& element : *array) {
        const auto* o = element.if_object();
        if (!o)
            return std::nullopt;
        StoredCookie c;
        // The tables pair each required key with the field it fills. They point into `c`, so `c`
        // may be moved into the list only after both loops are done.
        const std::pair<const char*, QString*> texts[] = {
            {"name", &c.name}, {"value", &c.value}, {"domain", &c.domain}, {"path", &c.path}};
        for (const auto& [key, field] : texts) {
            const auto* v = o->if_contains(key);
            if (!v || !v->is_string())
                return std::nullopt;
            *field = text(v->as_string());
        }
        const std::pair<const char*, bool*> flags[] = {{"httpOnly", &c.httpOnly}, {"secure", &c.secure}};
        for (const auto& [key, field] : flags) {
            const auto* v = o->if_contains(key);
            if (!v || !v->is_bool())
                return std::nullopt;
            *field = v->as_bool();
        }
        // A null counts as absent here, unlike in the required keys. Whole numbers are taken as
        // well as fractions, since to_number() converts either to double.
        if (const auto* v = o->if_contains("expires"); v && !v->is_null()) {
            if (!v->is_number())
                return std::nullopt;
            c.expires = v->to_number<double>();
        }
        if (const auto* v = o->if_contains("sameSite"); v && !v->is_null()) {
            if (!v->is_string())
                return std::nullopt;
            c.sameSite = text(v->as_string());
        }
        out.push_back(std::move(c));
    }
    return out;
}

} // namespace tarvik::widgets::web
