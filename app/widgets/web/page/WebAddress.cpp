/*
 * Turns typed text into page addresses and answers questions about them, without shared state.
 * normalizedURL accepts any scheme, so its result still has to pass isLoadableWebURL or
 * isBrowsableURL before a page may go there. The remaining functions derive a new address or an
 * origin from a given one.
 */
#include "widgets/web/page/WebAddress.h"

#include <QRegularExpression>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {

// Tabs and line breaks are not in the space separator category, so they are named one by one; the
// category adds the no-break space and its like.
bool isTrimmed(QChar c) {
    return c == u'\t' || c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029) ||
           c.category() == QChar::Separator_Space;
}

QString trimmed(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimmed(text.at(start)))
        ++start;
    while (end > start && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// "host:8080" or "host:8080/path": what parses as a scheme is a host with a port.
bool looksLikeHostAndPort(const QString& text) {
    // After the digits must come the end or one of / ? #, so "localhost:8080/a" matches and
    // "mailto:12@host" does not.
    static const QRegularExpression pattern(uR"(^[A-Za-z0-9.\-]+:\d+(?:[/?#].*)?$)"_s);
    return pattern.match(text).hasMatch();
}

} // namespace

std::optional<QUrl> normalizedURL(const QString& text) {
    const QString value = trimmed(text);
    if (value.isEmpty())
        return std::nullopt;
    const QUrl direct(value, QUrl::StrictMode);
    if (direct.isValid() && !direct.scheme().isEmpty() && !looksLikeHostAndPort(value))
        return direct;
    const QUrl prefixed(u"https://"_s + value, QUrl::StrictMode);
    // Text such as "/path" leaves no host behind the prefix and gives none.
    if (!prefixed.isValid() || prefixed.host().isEmpty())
        return std::nullopt;
    return prefixed;
}

bool isLoadableWebURL(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http"_s || scheme == u"https"_s) && !url.host().isEmpty();
}

// No host is asked for, unlike in isLoadableWebURL, because "about:blank" and mailto addresses
// have none.
bool isBrowsableURL(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http"_s || scheme == u"https"_s || scheme == u"mailto"_s ||
                             scheme == u"about"_s || scheme == u"data"_s || scheme == u"blob"_s);
}

QUrl settingQueryItem(const QUrl& url, const QString& name, const QString& value) {
    if (!url.isValid())
        return url;
    QUrlQuery query(url);
    // An existing item wins even with another value, and a second call changes nothing.
    if (query.hasQueryItem(name))
        return url;
    query.addQueryItem(name, value);
    QUrl out = url;
    out.setQuery(query);
    return out;
}

QUrl tileRenderURL(const QUrl& url) {
    const QStringList segments = url.path().split(u'/', Qt::SkipEmptyParts);
    const qsizetype n = segments.size();
    // Counted from the end, so a server's path prefix does no harm: "/v1/api/widgets/7/render"
    // matches too. The size test comes first because it keeps the indexes in range.
    if (n >= 4 && segments[n - 4] == u"api"_s && segments[n - 3] == u"widgets"_s &&
        segments[n - 1] == u"render"_s)
        return settingQueryItem(url, u"cell"_s, u"tile"_s);
    return url;
}

QString pageOrigin(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if ((scheme != u"http"_s && scheme != u"https"_s) || url.host().isEmpty())
        return u"null"_s;
    QString host = url.host(QUrl::FullyEncoded);
    // QUrl gives an IPv6 host without its brackets; "::1" must be written "[::1]" or its colons
    // would run into the port.
    if (host.contains(u':'))
        host = u'[' + host + u']';
    QString origin = scheme + u"://"_s + host;
    const int port = url.port();
    const int standard = scheme == u"https"_s ? 443 : 80;
    if (port >= 0 && port != standard)
        origin += u':' + QString::number(port);
    return origin;
}

} // namespace tarvik::widgets::web
