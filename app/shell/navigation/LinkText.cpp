/*
 * Checks ids taken from links and prepares links for logging, masking first by query item name and
 * then by the shared rule.
 */
#include "shell/navigation/LinkIds.h"

#include "model/core/Log.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

bool isValidLinkId(const QString& id) {
    // Two dots are refused anywhere, so "a..b" fails as well as "..".
    if (id.isEmpty() || id.contains(u".."_s)) {
        return false;
    }
    for (QChar c : id) {
        if (c == u'/' || c == u'?' || c == u'#' || c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

QString redactedLink(const QUrl& link) {
    QUrl copy = link;
    if (copy.hasQuery()) {
        QStringList items = copy.query(QUrl::FullyEncoded).split(u'&');
        for (QString& item : items) {
            const qsizetype eq = item.indexOf(u'=');
            // The name is decoded and lower-cased before the comparison, so "to%6Ben" and "TOKEN"
            // both count as "token".
            const QString name =
                QUrl::fromPercentEncoding(item.left(eq < 0 ? item.size() : eq).toUtf8()).toLower();
            if (eq >= 0 && (name.endsWith(u"token"_s) || name == u"code"_s || name == u"secret"_s)) {
                // The placeholder is already percent-encoded, as the query is set back in strict
                // mode.
                item = item.left(eq + 1) + u"%3Credacted%3E"_s;
            }
        }
        copy.setQuery(items.join(u'&'), QUrl::StrictMode);
    }
    copy.setUserInfo(QString());
    // The shared masking catches bearer texts and token parameters the rule above does not name.
    return model::maskSecrets(copy.toString(QUrl::FullyEncoded));
}

} // namespace tarvik::shell
