#include "jobs/chat/ChatPageAddress.h"

#include "widgets/web/page/WebAddress.h"

#include <QUrlQuery>

namespace tarvik::jobs {

namespace {

bool isWebScheme(const QString& scheme) {
    return scheme == u"http" || scheme == u"https";
}

int effectivePort(const QUrl& url) {
    return url.port(url.scheme().toLower() == u"https" ? 443 : 80);
}

// The server address's path with no trailing slash: what the pages' paths follow.
QString basePath(const QUrl& server) {
    QString path = server.path(QUrl::FullyEncoded);
    while (path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString segment(const QString& text) {
    return QString::fromUtf8(QUrl::toPercentEncoding(text));
}

bool isDotSegment(const QString& id) {
    return id == u"." || id == u"..";
}

} // namespace

QString serverOriginOf(const QString& serverBase) {
    const QUrl server(serverBase, QUrl::StrictMode);
    if (!server.isValid() || server.host().isEmpty() || !isWebScheme(server.scheme().toLower()))
        return {};
    return widgets::web::pageOrigin(server);
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    if (!a.isValid() || !b.isValid() || a.host().isEmpty())
        return false;
    const QString scheme = a.scheme().toLower();
    return isWebScheme(scheme) && scheme == b.scheme().toLower() &&
           a.host(QUrl::FullyEncoded).toLower() == b.host(QUrl::FullyEncoded).toLower() &&
           effectivePort(a) == effectivePort(b);
}

bool isServerOrigin(const QString& origin, const QString& serverBase) {
    if (origin.isEmpty() || serverBase.isEmpty())
        return false;
    const QUrl sender(origin, QUrl::StrictMode);
    // An origin is a scheme, a host and a port: nothing else.
    if (!sender.path().isEmpty() || sender.hasQuery() || sender.hasFragment() || !sender.userInfo().isEmpty())
        return false;
    return sameOrigin(sender, QUrl(serverBase, QUrl::StrictMode));
}

ChatPageAddress chatPageAddress(const QString& serverBase, const QString& conversationId,
                                const QString& newJobSceneId, const std::optional<QString>& token,
                                qint64 nowMilliseconds) {
    const bool isNew = conversationId == u"new";
    const QString pagePath = isNew ? QString(u"/v2-chat/" + segment(newJobSceneId))
                                   : QString(u"/v2-job/" + segment(conversationId));
    const QUrl server(serverBase, QUrl::StrictMode);
    const bool usable = server.isValid() && !server.host().isEmpty() &&
                        isWebScheme(server.scheme().toLower()) &&
                        !isDotSegment(isNew ? newJobSceneId : conversationId);
    if (!usable)
        return {serverBase + pagePath, QUrl()};

    QUrl url = server;
    url.setFragment(QString());
    url.setPath(basePath(server) + pagePath, QUrl::TolerantMode);
    QUrlQuery query(server.query(QUrl::FullyEncoded));
    if (isNew)
        query.addQueryItem(QStringLiteral("embed"), QStringLiteral("1"));
    if (token && !token->isEmpty())
        query.addQueryItem(QStringLiteral("token"), segment(*token));
    query.addQueryItem(QStringLiteral("_cb"), QString::number(nowMilliseconds));
    url.setQuery(query);
    if (!url.isValid())
        return {serverBase + pagePath, QUrl()};
    return {url.toString(QUrl::FullyEncoded), url};
}

bool isChatPageAddress(const QUrl& page, const QString& serverBase) {
    const QUrl server(serverBase, QUrl::StrictMode);
    if (!sameOrigin(page, server))
        return false;
    const QString prefix = basePath(server);
    const QString path = page.path(QUrl::FullyEncoded);
    return path.startsWith(prefix + u"/v2-chat/") || path.startsWith(prefix + u"/v2-job/");
}

} // namespace tarvik::jobs
