/*
 * Checks reading, comparing and storing of user records. Optional members that are absent, null or
 * empty are told apart where it matters, and one wrong type rejects the whole user. The final test
 * follows a user through both encoders and the shared decoder, with and without the key that
 * storedCopy() removes.
 */
#include "model/workspace/User.h"

#include "model/coding/CodingJSON.h"

#include "TestJSON.h"

#include <gtest/gtest.h>

using namespace tarvik::model;
using namespace tarvik::model::testing;

namespace {

TEST(User, MinimalUserReadsAndWritesBack) {
    const auto u = decodeShared<User>(R"({"id": "u1", "username": "ada"})");
    User expected;
    expected.id = QStringLiteral("u1");
    expected.username = QStringLiteral("ada");
    // Comparing with a user that has just these two fields set proves that decoding left the rest
    // unset.
    EXPECT_EQ(u, expected);
    EXPECT_EQ(keysOf(plainJSONEncoder().encodeValue(u).as_object()),
              (std::vector<std::string>{"id", "username"}));
}

TEST(User, WrongTypesFailTheWholeRead) {
    // A numeric githubId is not turned into text, and one linked account without an id fails the
    // user, not just that entry.
    const char* failing[] = {
        R"({"id": "u1", "username": "ada", "githubId": 12345})",
        R"({"id": "u1", "username": "ada", "emailVerified": "yes"})",
        R"({"id": "u1", "username": "ada", "linkedGitHubAccounts": {}})",
        R"({"id": "u1", "username": "ada", "linkedGitHubAccounts": [{"id": "g1"}, {"username": "x"}]})",
        R"({"id": "u1"})",
    };
    for (const char* json : failing)
        EXPECT_THROW(decodeShared<User>(json), DecodingError) << json;
    // The same id as text is fine, and null counts as absent.
    for (const char* json : {R"({"id": "u1", "username": "ada", "githubId": "12345"})",
                             R"({"id": "u1", "username": "ada", "githubId": null})"})
        EXPECT_NO_THROW(decodeShared<User>(json)) << json;
}

TEST(User, AbsentAndEmptyStayApart) {
    const auto bare = decodeShared<User>(R"({"id": "u1", "username": "ada"})");
    // An explicit false or an empty list is a value of its own, not the same as no value.
    EXPECT_NE(decodeShared<User>(R"({"id": "u1", "username": "ada", "emailVerified": false})"), bare);
    EXPECT_NE(decodeShared<User>(R"({"id": "u1", "username": "ada", "linkedGitHubAccounts": []})"), bare);
    const auto ab = decodeShared<User>(
        R"({"id": "u1", "username": "ada", "linkedGitHubAccounts": [{"id": "a"}, {"id": "b"}]})");
    const auto ba = decodeShared<User>(
        R"({"id": "u1", "username": "ada", "linkedGitHubAccounts": [{"id": "b"}, {"id": "a"}]})");
    // Order matters in the list: the same accounts swapped make a different user.
    EXPECT_NE(ab, ba);
}

TEST(User, LinkedAccountsKeyForms) {
    // The word split as "git_hub" is the same key; written as one word it is another key.
    EXPECT_TRUE(
        decodeShared<User>(R"({"id": "u", "username": "a", "linked_git_hub_accounts": [{"id": "g"}]})")
            .linkedGitHubAccounts);
    // This key converts to linkedGithubAccounts with a small h, which matches no member; it is
    // ignored without an error.
    EXPECT_FALSE(
        decodeShared<User>(R"({"id": "u", "username": "a", "linked_github_accounts": [{"id": "g"}]})")
            .linkedGitHubAccounts);
    const auto snake =
        decodeShared<User>(R"({"id": "u", "username": "a", "avatar_url": "x", "email_verified": true,
        "api_key": "k", "linkedGitHubAccounts": [{"id": "g", "display_name": "G", "created_at": "2024"}]})");
    EXPECT_EQ(snake.avatarUrl, QStringLiteral("x"));
    // Comparing the optional with true demands that it is set as well as true.
    EXPECT_EQ(snake.emailVerified, true);
    EXPECT_EQ(snake.linkedGitHubAccounts->front().displayName, QStringLiteral("G"));
    // Kept as text, so a bare year is accepted.
    EXPECT_EQ(snake.linkedGitHubAccounts->front().createdAt, QStringLiteral("2024"));
}

TEST(User, StoredCopyRoundTripsWithoutTheKey) {
    User u;
    u.id = QStringLiteral("u1");
    u.username = QStringLiteral("ada");
    u.githubId = QStringLiteral("99");
    u.email = QStringLiteral("ada@example.com");
    u.apiKey = QStringLiteral("tk_secret");
    u.emailVerified = false;
    u.linkedGitHubAccounts =
        std::vector<LinkedGitHubAccount>{{QStringLiteral("g1"), QStringLiteral("Ada"), {}, {}}};
    // The shared decoder has to read the output of either encoder, since both can produce the
    // stored bytes.
    for (const auto* encoder : {&plainJSONEncoder(), &sharedJSONEncoder()}) {
        EXPECT_EQ(sharedJSONDecoder().decode<User>(encoder->encode(u)), u);
        const QByteArray stored = encoder->encode(u.storedCopy());
        // Searching the raw bytes for this fragment catches both apiKey and api_key. It would also
        // match inside other keys or values, so the sample data must not contain it.
        EXPECT_FALSE(stored.contains("api")) << stored.constData();
        User back = sharedJSONDecoder().decode<User>(stored);
        EXPECT_FALSE(back.apiKey);
        // With the key put back the users are equal, so storedCopy() dropped nothing else.
        back.apiKey = u.apiKey;
        EXPECT_EQ(back, u);
    }
}

} // namespace
