/*
 * Stateless checks on URLs, ids and log labels, callable in any order. The URL checks build on one
 * another: webURL parses strictly and then asks isWebURL, and isUploadURL reads the server's
 * address through webURL before it accepts plain http. The id functions refuse dot segments first
 * and only then hand the text to the encoders.
 */
#include "URLSafety.h"

#include "model/coding/WireHelpers.h"

#include <QHostAddress>
#include <QStringList>

namespace tarvik::api {

namespace {
int defaultPort(const QString& scheme) {
    if (scheme == u"https")
        return 443;
    if (scheme == u"http")
        return 80;
    return -1;
}

bool isDotSegment(const QString& segment) {
    return segment == u"." || segment == u"..";
}

bool looksSecret(const QString& name) {
    const QString n = name.toLower();
    static const char* const parts[] = {"token",      "secret", "password", "signature",
                                        "credential", "auth",   "key"};
    for (const char* part : parts)
        if (n.contains(QLatin1String(part)))
            return true;
    // These short names must match whole: as parts they would also hit "design" (sig) or "barcode"
    // (code).
    return n == u"sig" || n == u"code";
}
} // namespace

bool isWebURL(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

std::optional<QUrl> webURL(const QString& text) {
    QUrl url(text, QUrl::StrictMode);
    if (!isWebURL(url))
        return std::nullopt;
    return url;
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    const QString scheme = a.scheme().toLower();
    if (scheme != b.scheme().toLower() || a.host().isEmpty())
        return false;
    if (a.host().compare(b.host(), Qt::CaseInsensitive) != 0)
        return false;
    // An https URL without a port and one with port 443 both give 443 here and match. For a scheme
    // other than http and https the default is -1, so a missing port equals only another missing
    // port.
    return a.port(defaultPort(scheme)) == b.port(defaultPort(scheme));
}

std::optional<QString> idPathSegment(const QString& id) {
    if (id.isEmpty() || isDotSegment(id))
        return std::nullopt;
    return model::encodePathSegment(id);
}

std::optional<QString> idPathSegments(const QString& path) {
    for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts))
        if (isDotSegment(segment))
            return std::nullopt;
    return model::encodePathSegments(path);
}

QString maskSecretQueryValues(const QString& label) {
    const qsizetype mark = label.indexOf(u'?');
    if (mark < 0)
        return label;
    QStringList items = label.mid(mark + 1).split(u'&');
    for (QString& item : items) {
        const qsizetype eq = item.indexOf(u'=');
        // The cut is at the first "=", so a value holding "=" is masked whole: "/a?token=x=y&n=1"
        // becomes "/a?token=***&n=1". Items without "=" or without a name stay as they are.
        if (eq > 0 && looksSecret(item.left(eq)))
            item = item.left(eq + 1) + QStringLiteral("***");
    }
    return label.left(mark + 1) + items.join(u'&');
}

bool isUploadURL(const QUrl& url, const QString& serverURL) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    if (url.scheme() != u"http")
        return false;
    const auto onThisMachine = [](const QUrl& address) {
        const QString host = address.host();
        // Text that is no numeric address gives a null QHostAddress, which is not loopback, so the
        // name "localhost" needs its own comparison.
        return !host.isEmpty() &&
               (host.compare(u"localhost", Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback());
    };
    const auto server = webURL(serverURL);
    return server && onThisMachine(*server) && onThisMachine(url);
}

} // namespace tarvik::api
