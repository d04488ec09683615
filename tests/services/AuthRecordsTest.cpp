/*
 * Checks the plain data around authentication: the texts shown for errors, the reading of refusal
 * bodies and sign-in answers, and the lists of worlds and scenes kept in the shared settings. The
 * first tests need no fixture. The cache tests write through sharecache::update() and then look
 * both at the raw bytes and at the lists read back. As the bytes are compared exactly, key names,
 * key order and left-out keys are part of what is fixed here.
 */
#include "AuthTestFixture.h"

#include "services/auth/AuthError.h"
#include "services/auth/AuthRecords.h"
#include "services/auth/ShareCaches.h"

using namespace tarvik::services;
using namespace tarvik::services::testing;
using tarvik::model::DecodingError;

TEST(AuthError, DescriptionsAreTheShownTexts) {
    // A server error shows the text it was given, even an empty one; the other kinds have fixed
    // texts.
    const std::pair<AuthError, const char*> cases[] = {
        {AuthError::serverError(q("Email taken")), "Email taken"},
        {AuthError::serverError(QString()), ""},
        {AuthError::invalidURL(), "Invalid URL"},
        {AuthError::invalidCallback(), "Invalid OAuth callback"},
        {AuthError::invalidResponse(), "Invalid response from server"},
        {AuthError::unauthorized(), "Session expired. Please sign in again."},
        {AuthError::keychainError(), "Failed to save credentials"},
        {AuthError::keychainRefused(), "Sign-in not saved: the keyring stayed locked"},
        {AuthError::keychainNotCreated(), "Sign-in not saved: no keyring was created"},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(error.errorDescription(), q(text));
}

TEST(AuthRecords, RefusalBodies) {
    // An empty "error" text is still a refusal text and differs from std::nullopt. Nothing comes
    // back when the key is missing, its value is not text, or the body is not a JSON object, and
    // the caller can then use a text of its own.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {R"({"error":"Invalid credentials","code":41,"detail":{"x":1}})", q("Invalid credentials")},
        {R"({"error":""})", QString()},
        {R"({"message":"no error key"})", std::nullopt},
        {R"({"error":42})", std::nullopt},
        {R"({"error":null})", std::nullopt},
        {R"(["error"])", std::nullopt},
        {"<html>Bad gateway</html>", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [body, expected] : cases) {
        SCOPED_TRACE(body);
        EXPECT_EQ(refusalText(QByteArray(body)), expected);
    }
}

TEST(AuthRecords, AuthResponseNeedsTokenAndUser) {
    const auto& decoder = tarvik::model::sharedJSONDecoder();
    // Unknown keys such as "extra" are ignored, and "email_verified" fills emailVerified.
    const auto ok = decoder.decode<AuthResponse>(
        QByteArray(R"({"token":"t1","user":{"id":"u1","username":"ada","email_verified":true},"extra":1})"));
    EXPECT_EQ(ok.token, q("t1"));
    EXPECT_EQ(ok.user.id, q("u1"));
    EXPECT_EQ(ok.user.emailVerified, true);
    // Both keys are required, and the token has to be text: the number 7 further down is refused,
    // not turned into "7".
    EXPECT_THROW(decoder.decode<AuthResponse>(QByteArray(R"({"token":"t1"})")), DecodingError);
    EXPECT_THROW(decoder.decode<AuthResponse>(QByteArray(R"({"user":{"id":"u1","username":"a"}})")),
                 DecodingError);
    EXPECT_THROW(decoder.decode<AuthResponse>(QByteArray(R"({"token":7,"user":{"id":"u1","username":"a"}})")),
                 DecodingError);
    EXPECT_EQ(tarvik::model::plainJSONEncoder().encode(ErrorResponse{q("no")}),
              QByteArray(R"({"error":"no"})"));
}

class AuthShareCacheTest : public AuthTest {};

TEST_F(AuthShareCacheTest, ListsAreWrittenWithFieldNamesAndTheTime) {
    // The quarter second shows that the time is stored with its fraction, and a double holds this
    // value exactly.
    clock.setNow(tarvik::model::TKDate::fromUnix(1700000000.25));
    // Empty lists are written as "[]", so the keys are present even when there is nothing to
    // share.
    sharecache::update(shared, {}, {}, clock);
    EXPECT_EQ(shared.data(sharecache::kOrgsKey), QByteArray("[]"));
    EXPECT_EQ(shared.data(sharecache::kScenesKey), QByteArray("[]"));
    EXPECT_DOUBLE_EQ(shared.number(sharecache::kTimestampKey).value_or(0), 1700000000.25);

    const std::vector<ShareOrgCache> worlds{{q("w1"), q("World"), q("https://a.example")},
                                            {q("w2"), q("Two"), {}}};
    // One scene lacks the tint, the other the server address, so each optional key is seen both
    // written and left out. An absent value drops its key; it is not written as null.
    const std::vector<ShareSceneCache> scenes{
        {q("s1"), q("Scene"), q("star"), std::nullopt, q("w1"), q("World"), q("https://a.example")},
        {q("s2"), q("Tinted"), q("moon"), q("#ff0000"), q("w1"), q("World"), std::nullopt}};
    sharecache::update(shared, worlds, scenes, clock);
    EXPECT_EQ(
        shared.data(sharecache::kOrgsKey),
        QByteArray(
            R"([{"id":"w1","name":"World","serverURL":"https://a.example"},{"id":"w2","name":"Two"}])"));
    EXPECT_EQ(
        shared.data(sharecache::kScenesKey),
        QByteArray(
            R"([{"id":"s1","name":"Scene","icon":"star","orgId":"w1","orgName":"World",)"
            R"("serverURL":"https://a.example"},)"
            R"({"id":"s2","name":"Tinted","icon":"moon","tint":"#ff0000","orgId":"w1","orgName":"World"}])"));
    // Reading has to undo the writing completely, so a key that was left out comes back as an
    // absent value.
    EXPECT_EQ(sharecache::storedWorlds(shared), worlds);
    EXPECT_EQ(sharecache::storedScenes(shared), scenes);
}

TEST_F(AuthShareCacheTest, RemovingAServerKeepsTheOthers) {
    const QString def = ServerConfig::defaultServerURL();
    const QString a = q("https://a.example");
    sharecache::update(shared,
                       {{q("w1"), q("A"), a}, {q("w2"), q("Default"), def}, {q("w3"), q("Unstamped"), {}}},
                       {{q("s1"), q("S"), q("i"), {}, q("w1"), q("A"), a},
                        {q("s2"), q("S"), q("i"), {}, q("w2"), q("D"), def}},
                       clock);
    // Removing the built-in server takes w2, which carries its address, and also w3, which carries
    // none: an entry without an address counts as belonging to the built-in server. Of the three
    // worlds, w1 is left.
    sharecache::removeServer(shared, def, clock);
    const auto worlds = sharecache::storedWorlds(shared);
    ASSERT_EQ(worlds.size(), 1u);
    EXPECT_EQ(worlds[0].id, q("w1"));
    // Scenes are filtered as well: s2 carries the removed address and goes, s1 stays.
    const auto scenes = sharecache::storedScenes(shared);
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].id, q("s1"));
}
