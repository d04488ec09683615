#pragma once

#include "api/APIError.h"
#include "api/APIRequest.h"
#include "services/github/GitHubRecords.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

namespace tarvik::api {
class APIService;
}

namespace tarvik::services {

// The failure of a GitHub look-up; its description is the text screens show.
class GitHubError final : public api::DescribedError {
  public:
    enum class Kind { serverError, invalidURL, invalidResponse, rateLimited, notFound };

    static GitHubError serverError(QString message);
    static GitHubError invalidURL() { return GitHubError(Kind::invalidURL); }
    static GitHubError invalidResponse() { return GitHubError(Kind::invalidResponse); }
    static GitHubError rateLimited() { return GitHubError(Kind::rateLimited); }
    static GitHubError notFound() { return GitHubError(Kind::notFound); }

    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }
    QString errorDescription() const override;

  private:
    explicit GitHubError(Kind kind)
        : m_kind(kind) {}
    Kind m_kind;
    QString m_message;
};

// GitHub user search and profiles, answered by the workspace server on GitHub's behalf
// ("/api/github/users/..."). The bearer token goes along when one is stored; a 60 s time-out, no
// client or time-zone header, no renewal. Failures are GitHubError; transfer and decoding failures
// pass unchanged. No state between calls.
class GitHubService {
  public:
    using GitHubError = services::GitHubError;

    explicit GitHubService(api::APIService& transport);

    static GitHubService* shared();
    static void setShared(GitHubService* service);

    // GET "/api/github/users/search?q=<query>&limit=<limit>"; a query of only spaces and tabs gives
    // the empty list without a request. The query is sent untrimmed.
    QCoro::Task<std::vector<GitHubSearchUser>> searchUsers(QString query, int limit);
    // GET "/api/github/users/<login>".
    QCoro::Task<GitHubUser> fetchUser(QString login);

  private:
    QCoro::Task<api::HTTPReply> get(QUrl url);
    static GitHubError refusal(const api::HTTPReply& reply);

    api::APIService& m_transport;
};

} // namespace tarvik::services
