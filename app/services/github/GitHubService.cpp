/*
 * Looks up GitHub users through the current workspace server. searchUsers() and fetchUser() each
 * build a checked address, send it through get() and turn the status into a typed error or the
 * body into records. The specific statuses are tested before the general refusal, so their order
 * matters.
 */
#include "GitHubService.h"

#include "api/APIService.h"
#include "api/URLSafety.h"
#include "model/coding/WireHelpers.h"

#include <QUrl>

namespace tarvik::services {

namespace {

GitHubService* g_shared = nullptr;

// An empty query counts as blank because the loop never runs. Tab needs its own test, as Unicode
// files it under control characters; a no-break space is a space separator and is blank too, while
// a line break is not.
bool isBlankQuery(const QString& query) {
    for (const QChar c : query)
        if (c != u'\t' && c.category() != QChar::Separator_Space)
            return false;
    return true;
}

} // namespace

GitHubError GitHubError::serverError(QString message) {
    GitHubError e(Kind::serverError);
    e.m_message = std::move(message);
    return e;
}

QString GitHubError::errorDescription() const {
    switch (m_kind) {
    case Kind::serverError:
        return m_message;
    case Kind::invalidURL:
        return QStringLiteral("Invalid URL");
    case Kind::invalidResponse:
        return QStringLiteral("Invalid response");
    case Kind::rateLimited:
        return QStringLiteral("GitHub API rate limit exceeded");
    case Kind::notFound:
        return QStringLiteral("User not found");
    }
    // Reached only by a value outside the enumeration; with no default case, compilers can warn
    // about a kind that was added but not handled.
    return {};
}

GitHubService::GitHubService(api::APIService& transport)
    : m_transport(transport) {}

GitHubService* GitHubService::shared() {
    return g_shared;
}
void GitHubService::setShared(GitHubService* service) {
    g_shared = service;
}

// Hands back the reply whatever its status, leaving the callers to judge it; only a missing reply
// becomes an error here.
QCoro::Task<api::HTTPReply> GitHubService::get(QUrl url) {
    api::APIRequest request =
        api::APIService::makeServiceRequest(url, m_transport.environment().currentToken());
    request.setHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    std::optional<api::HTTPReply> reply = co_await m_transport.sendHTTP(std::move(request));
    if (!reply)
        throw GitHubError::invalidResponse();
    co_return std::move(*reply);
}

GitHubError GitHubService::refusal(const api::HTTPReply& reply) {
    // The server's own message is preferred; a body without one gives the generic error.
    if (auto message = model::serverErrorMessage(reply.body))
        return GitHubError::serverError(*message);
    return GitHubError::invalidResponse();
}

QCoro::Task<std::vector<GitHubSearchUser>> GitHubService::searchUsers(QString query, int limit) {
    if (isBlankQuery(query))
        co_return std::vector<GitHubSearchUser>{};
    // Every character but the unreserved ones is encoded, so "&", "=", "+" or "#" in a name cannot
    // add or change query items.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(query));
    // The query "a b" with limit 10 ends in "?q=a%20b&limit=10".
    const auto url = api::webURL(m_transport.environment().currentServerURL() +
                                 QStringLiteral("/api/github/users/search?q=") + encoded +
                                 QStringLiteral("&limit=") + QString::number(limit));
    if (!url)
        throw GitHubError::invalidURL();
    const api::HTTPReply reply = co_await get(*url);
    // Tested before refusal(), so the fixed rate-limit text is shown even if the body carries a
    // message.
    if (reply.status == 429)
        throw GitHubError::rateLimited();
    if (reply.status != 200)
        throw refusal(reply);
    co_return model::sharedJSONDecoder().decode<std::vector<GitHubSearchUser>>(reply.body);
}

QCoro::Task<GitHubUser> GitHubService::fetchUser(QString login) {
    const auto segment = api::idPathSegment(login);
    if (!segment)
        throw GitHubError::invalidURL();
    const auto url = api::webURL(m_transport.environment().currentServerURL() +
                                 QStringLiteral("/api/github/users/") + *segment);
    if (!url)
        throw GitHubError::invalidURL();
    const api::HTTPReply reply = co_await get(*url);
    if (reply.status == 404)
        throw GitHubError::notFound();
    if (reply.status == 429)
        throw GitHubError::rateLimited();
    // Only 200 is decoded; another success status, such as 204, is treated as a refusal as well.
    if (reply.status != 200)
        throw refusal(reply);
    co_return model::sharedJSONDecoder().decode<GitHubUser>(reply.body);
}

} // namespace tarvik::services
