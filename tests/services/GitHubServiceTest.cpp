// GitHub look-ups through the workspace server: the search query as sent, refusals and profiles.

#include "services/github/GitHubService.h"
#include "support/routes/ServiceTestFixture.h"

#include "api/APIService.h"

namespace tarvik::services::test {
namespace {

using Kind = GitHubError::Kind;
const QString kSearch = QStringLiteral("/api/github/users/search");
const QString kUser = QStringLiteral("/api/github/users/:login");

class GitHubServiceTest : public ServiceFixture {
  protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        github = std::make_unique<GitHubService>(*api);
        routes.addGitHubUser({{"id", 1}, {"login", "ann"}, {"avatar_url", "https://a/1"}, {"name", "Ann"}});
        routes.addGitHubUser({{"id", 2}, {"login", "annika"}, {"avatar_url", "https://a/2"}});
        routes.addGitHubUser({{"id", 3},
                              {"login", "bob"},
                              {"avatar_url", "https://a/3"},
                              {"public_repos", 4},
                              {"followers", 10},
                              {"bio", nullptr}});
    }
    std::unique_ptr<GitHubService> github;
};

TEST_F(GitHubServiceTest, SearchSendsTheUntrimmedQueryEncoded) {
    auto outcome = finish(github->searchUsers(QStringLiteral(" ann "), 5));
    ASSERT_TRUE(outcome->value) << api::describeError(outcome->error).toStdString();
    ASSERT_EQ(outcome->value->size(), 2u);
    EXPECT_EQ(
        outcome->value->front(),
        (GitHubSearchUser{1, QStringLiteral("ann"), QStringLiteral("https://a/1"), QStringLiteral("User")}));

    const auto r = server.requestsTo("GET", kSearch);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.front().rawQuery, QByteArray("q=%20ann%20&limit=5"));
    EXPECT_EQ(r.front().header("Accept"), "application/json");
    EXPECT_EQ(r.front().header("Authorization"), "Bearer " + auth.validToken());
}

TEST_F(GitHubServiceTest, QueryCharactersCannotAddQueryItems) {
    auto outcome = finish(github->searchUsers(QStringLiteral("a&limit=100#x+y"), 5));
    ASSERT_TRUE(outcome->value);
    const auto r = server.requestsTo("GET", kSearch);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.front().queryValue(QStringLiteral("q")), QStringLiteral("a&limit=100#x+y"));
    EXPECT_EQ(r.front().queryValue(QStringLiteral("limit")), QStringLiteral("5"));
    EXPECT_EQ(r.front().query.size(), 2);
}

TEST_F(GitHubServiceTest, ABlankQueryAsksNothing) {
    for (const QString& q : {QString(), QStringLiteral("   "), QStringLiteral("\t \u00a0\u3000")}) {
        auto outcome = finish(github->searchUsers(q, 5));
        ASSERT_TRUE(outcome->value);
        EXPECT_TRUE(outcome->value->empty());
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(GitHubServiceTest, Refusals) {
    struct Case {
        const char* name;
        const QString* route;
        Response reply;
        Kind kind;
        QString description;
    };
    const std::vector<Case> cases{
        {"search 429", &kSearch, Response::error(429, QStringLiteral("slow down")), Kind::rateLimited,
         QStringLiteral("GitHub API rate limit exceeded")},
        {"search 404 without text", &kSearch, Response::empty(404), Kind::invalidResponse,
         QStringLiteral("Invalid response")},
        {"search 404 with text", &kSearch, Response::error(404, QStringLiteral("No such route")),
         Kind::serverError, QStringLiteral("No such route")},
        {"search error not text", &kSearch, Response::json(500, {{"error", 5}}), Kind::invalidResponse,
         QStringLiteral("Invalid response")},
        {"search 201", &kSearch, Response::json(201, boost::json::array()), Kind::invalidResponse,
         QStringLiteral("Invalid response")},
        {"profile 404 with text", &kUser, Response::error(404, QStringLiteral("Not Found")), Kind::notFound,
         QStringLiteral("User not found")},
        {"profile 429", &kUser, Response::empty(429), Kind::rateLimited,
         QStringLiteral("GitHub API rate limit exceeded")},
        {"profile 502", &kUser, Response::error(502, QStringLiteral("GitHub is down")), Kind::serverError,
         QStringLiteral("GitHub is down")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.respond("GET", *c.route, c.reply);
        const std::exception_ptr error = c.route == &kSearch
                                             ? finish(github->searchUsers(QStringLiteral("ann"), 5))->error
                                             : finish(github->fetchUser(QStringLiteral("ann")))->error;
        try {
            std::rethrow_exception(error);
        } catch (const GitHubError& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(e.errorDescription(), c.description);
        } catch (...) {
            ADD_FAILURE() << "not a GitHubError";
        }
    }
}

TEST_F(GitHubServiceTest, ProfilesDecodeWithTheirOptionalFields) {
    auto bob = finish(github->fetchUser(QStringLiteral("bob")));
    ASSERT_TRUE(bob->value) << api::describeError(bob->error).toStdString();
    EXPECT_EQ(bob->value->publicRepos, 4);
    EXPECT_EQ(bob->value->followers, 10);
    EXPECT_FALSE(bob->value->bio);
    EXPECT_FALSE(bob->value->email);

    auto annika = finish(github->fetchUser(QStringLiteral("annika")));
    ASSERT_TRUE(annika->value);
    EXPECT_FALSE(annika->value->name);
    EXPECT_FALSE(annika->value->publicRepos);

    server.respond("GET", kUser, Response::json({{"id", 9}, {"login", "x"}}));
    EXPECT_TRUE(finish(github->fetchUser(QStringLiteral("x")))->errorAs<model::DecodingError>());
}

TEST_F(GitHubServiceTest, LoginsStayOnePathSegment) {
    auto outcome = finish(github->fetchUser(QStringLiteral("../orgs?x=1")));
    EXPECT_TRUE(outcome->errorAs<GitHubError>());
    const auto r = server.requestsTo("GET", kUser);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.front().rawPath, QByteArray("/api/github/users/..%2Forgs%3Fx=1"));

    auto empty = finish(github->fetchUser(QString()));
    ASSERT_TRUE(empty->errorAs<GitHubError>());
    EXPECT_EQ(empty->errorAs<GitHubError>()->kind(), Kind::invalidURL);
    EXPECT_EQ(empty->errorAs<GitHubError>()->errorDescription(), QStringLiteral("Invalid URL"));
}

TEST_F(GitHubServiceTest, WithoutATokenRequestsGoWithoutAuthorization) {
    env.token.reset();
    server.respond("GET", kSearch, Response::json(boost::json::array()));
    auto outcome = finish(github->searchUsers(QStringLiteral("ann"), 5));
    ASSERT_TRUE(outcome->value) << api::describeError(outcome->error).toStdString();
    const auto r = server.requestsTo("GET", kSearch);
    ASSERT_EQ(r.size(), 1);
    EXPECT_FALSE(r.front().hasHeader("Authorization"));
}

} // namespace
} // namespace tarvik::services::test
