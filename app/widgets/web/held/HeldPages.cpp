/*
 * Serves one HTML page from memory at an address made for it. hold stores the text, completed by
 * withBase, under a new random address, and requestStarted answers a GET for that address with the
 * stored bytes. Address and bytes are replaced together, so the previous address stops matching.
 * fitsDataAddress stands apart and tells whether a text needs this route at all.
 */
#include "widgets/web/held/HeldPages.h"

#include <QBuffer>
#include <QUuid>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {

// The engine's longest address (2 MB) and the prefix its loadHtml writes before the page.
constexpr qsizetype kMaxAddress = 2 * 1024 * 1024;
// Less one for the terminating null, which leaves 29 characters.
constexpr qsizetype kDataPrefix = sizeof("data:text/html;charset=UTF-8,") - 1;

bool unreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

void registerHeldPageScheme() {
    QWebEngineUrlScheme scheme(kHeldPageScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

bool fitsDataAddress(const QString& html) {
    // Cheap bound first: every UTF-16 unit is at most 3 UTF-8 bytes, each at most 3 characters.
    if (kDataPrefix + html.size() * 9 <= kMaxAddress)
        return true;
    // A UTF-16 unit also needs at least one character, so above 2,097,123 units the page cannot
    // fit. Up to 233,013 units the test above has accepted it; the sizes between are counted byte
    // by byte.
    if (kDataPrefix + html.size() > kMaxAddress)
        return false;
    qsizetype length = kDataPrefix;
    for (const char c : html.toUtf8()) {
        length += unreserved(c) ? 1 : 3;
        if (length > kMaxAddress)
            return false;
    }
    return true;
}

QByteArray withBase(const QString& html, const QUrl& base) {
    QByteArray page = html.toUtf8();
    if (!base.isValid() || base.isRelative())
        return page;
    // Escaped after encoding, so that an & in the address's query is written as an entity and the
    // attribute still reads back as the same address.
    const QByteArray tag =
        "<base href=\"" + base.toString(QUrl::FullyEncoded).toHtmlEscaped().toUtf8() + "\">";
    qsizetype at = 0;
    // A byte order mark counts only as the very first bytes, so the tag goes behind it.
    if (page.startsWith("\xEF\xBB\xBF"))
        at = 3;
    qsizetype start = at;
    while (start < page.size() && QChar::isSpace(uchar(page[start])))
        ++start;
    if (page.mid(start, 9).toLower() == "<!doctype") {
        const qsizetype end = page.indexOf('>', start);
        if (end >= 0)
            at = end + 1;
    }
    return page.insert(at, tag);
}

QUrl HeldPageHandler::hold(const QString& html, const QUrl& base) {
    QUrl url;
    url.setScheme(QString::fromLatin1(kHeldPageScheme));
    // Id128 writes 32 hex digits without braces or hyphens, which a host can carry unchanged.
    url.setHost(QUuid::createUuid().toString(QUuid::Id128));
    url.setPath(u"/"_s);
    m_url = url;
    m_body = withBase(html, base);
    return url;
}

void HeldPageHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // Before the first hold nothing matches. A fragment is ignored, but an added query makes it
    // another address.
    if (m_url.isEmpty() || job->requestUrl().adjusted(QUrl::RemoveFragment) != m_url) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The buffer has its own value of the bytes, so a hold during the reply does not alter what is
    // being sent.
    auto* body = new QBuffer(job);
    body->setData(m_body);
    body->open(QIODevice::ReadOnly);
    job->reply("text/html;charset=utf-8", body);
}

} // namespace tarvik::widgets::web
