/*
 * Reads a link's host from its raw text and makes links fit for log lines. The host is cut out by
 * plain text scanning, while redaction edits a QUrl copy in encoded form and passes the result
 * through the shared masking.
 */
#include "navigation/LinkText.h"

#include "model/core/Log.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::navigation {

QString linkHost(const QString& link) {
    const qsizetype colon = link.indexOf(u':');
    if (colon <= 0 || link.mid(colon + 1, 2) != u"//"_s) {
        return {};
    }
    const qsizetype start = colon + 3;
    qsizetype end = start;
    while (end < link.size() && link[end] != u'/' && link[end] != u'?' && link[end] != u'#') {
        ++end;
    }
    QString authority = link.mid(start, end - start);
    // User info goes first: in "user:pw@Scene" the port cut below would otherwise stop at the
    // wrong colon and leave "user".
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
        authority.remove(0, at + 1);
    }
    // A bracketed IPv6 host holds colons of its own, so it returns before the port cut.
    if (authority.startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']');
        return close < 0 ? authority : authority.left(close + 1);
    }
    if (const qsizetype port = authority.lastIndexOf(u':'); port >= 0) {
        authority.truncate(port);
    }
    return authority;
}

QString redactedLink(const QUrl& link) {
    QUrl copy = link;
    if (copy.hasQuery()) {
        QStringList items = copy.query(QUrl::FullyEncoded).split(u'&');
        for (QString& item : items) {
            const qsizetype eq = item.indexOf(u'=');
            // Names are compared decoded and in lower case, so "Access%54oken" counts as a token.
            // An item without "=" has no value to replace.
            const QString name =
                QUrl::fromPercentEncoding(item.left(eq < 0 ? item.size() : eq).toUtf8()).toLower();
            if (eq >= 0 && (name.endsWith(u"token"_s) || name == u"code"_s || name == u"secret"_s)) {
                item = item.left(eq + 1) + u"%3Credacted%3E"_s;
            }
        }
        copy.setQuery(items.join(u'&'), QUrl::StrictMode);
    }
    copy.setUserInfo(QString());
    // The shared masking catches bearer texts and token parameters the rule above does not name.
    return model::maskSecrets(copy.toString(QUrl::FullyEncoded));
}

} // namespace tarvik::navigation
