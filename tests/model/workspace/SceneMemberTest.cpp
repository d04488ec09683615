/*
 * Checks how a scene member is decoded, shown by name and handle, and which role changes are open
 * to the person acting on it. The JSON tests cover two generations of key names for the scene id
 * and the kind of error each bad input gives. The display and role tests are tables: a row holds
 * the input and the expected results, and one loop runs them all. Members for those tables come
 * from a small builder that fills in fixed ids.
 */
#include "model/workspace/SceneMember.h"

#include "model/coding/CodingJSON.h"

#include "TestJSON.h"

#include <gtest/gtest.h>

using namespace tarvik::model;
using namespace tarvik::model::testing;

namespace {

// Leaves userId, joinedAt and role at their defaults. A member fresh from here therefore counts as
// pending, which IsPending relies on.
SceneMember member(QString name, std::optional<QString> github = {}, std::optional<QString> email = {}) {
    SceneMember m;
    m.id = QStringLiteral("m1");
    m.sceneId = QStringLiteral("w1");
    m.name = std::move(name);
    m.githubUsername = std::move(github);
    m.email = std::move(email);
    return m;
}

TEST(SceneMember, DecodesTheWorldFormAndWritesSceneId) {
    const auto m = decodeShared<SceneMember>(
        R"({"id": "m1", "organization_id": "w1", "role": "admin", "invited_at": "2025-03-04T10:00:00Z", "name": "Ada"})");
    EXPECT_EQ(m.sceneId, QStringLiteral("w1"));
    // A missing user id is no failure: it reads as an empty string, and the key is still written
    // out below.
    EXPECT_EQ(m.userId, QString());
    EXPECT_EQ(m.role, MemberRole::admin);
    const auto written = encodeShared(m);
    EXPECT_EQ(keysOf(written),
              (std::vector<std::string>{"id", "scene_id", "user_id", "role", "invited_at", "name"}));
    EXPECT_EQ(roundTrip(m), m);

    // "sceneId" wins over "organizationId"; a null one passes over to it.
    EXPECT_EQ(
        decodeShared<SceneMember>(R"({"id": "m", "sceneId": "s1", "organizationId": "w1", "role": "viewer",
                                            "invitedAt": 0, "name": "n"})")
            .sceneId,
        QStringLiteral("s1"));
    // Null counts as absent here, so the lookup goes on to the second key instead of failing.
    EXPECT_EQ(
        decodeShared<SceneMember>(R"({"id": "m", "sceneId": null, "organizationId": "w1", "role": "viewer",
                                            "invitedAt": 0, "name": "n"})")
            .sceneId,
        QStringLiteral("w1"));
}

TEST(SceneMember, DecodingFailures) {
    // The kind tells the faults apart: an absent key is keyNotFound, a null in a required field
    // valueNotFound, a wrong JSON type typeMismatch, and a string that names no role
    // dataCorrupted. Role texts are matched with case, so "Owner" is refused. An optional field
    // such as email may be absent, but a number in it still fails the whole decode.
    const std::pair<const char*, DecodingError::Kind> cases[] = {
        {R"({"id": "m", "sceneId": "s", "role": "Owner", "invitedAt": 0, "name": "n"})",
         DecodingError::Kind::dataCorrupted},
        {R"({"id": "m", "role": "owner", "invitedAt": 0, "name": "n"})", DecodingError::Kind::keyNotFound},
        {R"({"id": "m", "sceneId": "s", "invitedAt": 0, "name": "n"})", DecodingError::Kind::keyNotFound},
        {R"({"id": "m", "sceneId": "s", "role": "owner", "name": "n"})", DecodingError::Kind::keyNotFound},
        {R"({"id": "m", "sceneId": "s", "role": "owner", "invitedAt": 0, "name": null})",
         DecodingError::Kind::valueNotFound},
        {R"({"id": "m", "sceneId": "s", "role": "owner", "invitedAt": 0, "name": "n", "email": 3})",
         DecodingError::Kind::typeMismatch},
    };
    for (const auto& [json, kind] : cases) {
        try {
            decodeShared<SceneMember>(json);
            // Reached when the decode returned without throwing, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << json;
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), kind) << json;
        }
    }
    // The table above already requires this input to throw, so this block just looks at the
    // message. It names organizationId, the last key tried.
    try {
        decodeShared<SceneMember>(R"({"id": "m", "role": "owner", "invitedAt": 0, "name": "n"})");
    } catch (const DecodingError& e) {
        EXPECT_NE(e.description().find("organizationId"), std::string::npos) << e.description();
    }
}

TEST(SceneMember, Initials) {
    // Splits at spaces, drops empty pieces and takes the first character of the first two words.
    // With fewer than two words it takes the first two characters of the untrimmed name, so "
    // blue" gives a space and "B". A tab does not separate words: "blue\tfox" counts as one and
    // gives "BL".
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Blue Fox"), QStringLiteral("BF")},
        {QStringLiteral("  Blue   Fox  "), QStringLiteral("BF")},
        {QStringLiteral("Blue Fox Tail"), QStringLiteral("BF")},
        {QStringLiteral("blue"), QStringLiteral("BL")},
        {QStringLiteral("b"), QStringLiteral("B")},
        {QString(), QString()},
        {QStringLiteral("blue\tfox"), QStringLiteral("BL")},
        {QStringLiteral(" blue"), QStringLiteral(" B")},
        // One user-perceived character each, even when made of several code points.
        {QStringLiteral("e\u0301mile zola"), QStringLiteral("E\u0301Z")},
        {QStringLiteral("\U0001F98A fox"), QStringLiteral("\U0001F98AF")},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(member(name).initials(), expected) << name.toStdString();
}

TEST(SceneMember, RealNameHandleAndDetailLine) {
    struct Case {
        SceneMember m;
        std::optional<QString> realName;
        QString handle;
        std::optional<QString> detail;
    };
    const QString ada = QStringLiteral("Ada Lovelace");
    const QString mail = QStringLiteral("ada@example.com");
    // realName() trims the name, then gives nothing if it is blank, is exactly "Unknown", or
    // merely repeats the GitHub name, the email or the part of the email before the @. handle()
    // takes the first available of "@" plus GitHub name, real name, email and the raw name.
    // detailLine() joins the real name and email, leaving out whichever already serves as the
    // handle. Empty GitHub names and emails count as unset, and a trailing newline is not trimmed,
    // unlike a tab or no-break space.
    const Case cases[] = {
        {member(QStringLiteral("Unknown")), {}, QStringLiteral("Unknown"), {}},
        {member(QStringLiteral("unknown")), QStringLiteral("unknown"), QStringLiteral("unknown"), {}},
        {member(QStringLiteral("AdaL"), QStringLiteral("adal")), {}, QStringLiteral("@adal"), {}},
        {member(QStringLiteral("ada"), {}, mail), {}, mail, {}},
        {member(QStringLiteral("   ")), {}, QStringLiteral("   "), {}},
        {member(QStringLiteral("\tAda Lovelace\u00A0")), ada, ada, {}},
        {member(QStringLiteral("Ada\n")), QStringLiteral("Ada\n"), QStringLiteral("Ada\n"), {}},
        {member(ada, QString(), mail), ada, ada, mail},
        {member(QStringLiteral("Unknown"), {}, QString()), {}, QStringLiteral("Unknown"), {}},
        {member(QStringLiteral("  ada@example.com "), {}, mail), {}, mail, {}},
        {member(QStringLiteral(" Ada Lovelace "), QStringLiteral("adal"), mail), ada, QStringLiteral("@adal"),
         ada + QStringLiteral(" \u00B7 ") + mail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m.name.toStdString());
        EXPECT_EQ(c.m.realName(), c.realName);
        EXPECT_EQ(c.m.handle(), c.handle);
        EXPECT_EQ(c.m.detailLine(), c.detail);
    }
}

TEST(SceneMember, IsPending) {
    SceneMember m = member(QStringLiteral("n"));
    EXPECT_TRUE(m.isPending());
    m.userId = QStringLiteral("u1");
    EXPECT_FALSE(m.isPending());
    // Clears the id again so that the join date alone has to end the pending state.
    m.userId.clear();
    m.joinedAt = TKDate::fromReference(5);
    EXPECT_FALSE(m.isPending());
}

TEST(SceneMember, RoleChangesTable) {
    using R = MemberRole;
    const std::vector<R> none;
    // Roles are listed from lowest to highest, and the comparison below depends on that order.
    const std::vector<R> upToAdmin{R::viewer, R::member, R::admin};
    const std::vector<R> all{R::viewer, R::member, R::admin, R::owner};
    struct Case {
        std::optional<R> acting;
        R target;
        bool soleOwner;
        std::vector<R> roles;
        bool canRemove;
    };
    std::vector<Case> cases;
    // Someone with no role, a viewer or a member may change nobody, whatever the target and
    // whether or not it is the sole owner.
    for (R target : memberRole::allCases)
        for (bool sole : {false, true}) {
            cases.push_back({std::nullopt, target, sole, none, false});
            cases.push_back({R::viewer, target, sole, none, false});
            cases.push_back({R::member, target, sole, none, false});
        }
    // Adds seven rows for each value of sole: an admin can't touch an owner, while admins and
    // owners may both act on the three lower roles. The flag makes no difference to these rows; it
    // matters when an owner acts on an owner.
    for (bool sole : {false, true}) {
        cases.push_back({R::admin, R::owner, sole, none, false});
        for (R target : {R::admin, R::member, R::viewer}) {
            cases.push_back({R::admin, target, sole, upToAdmin, true});
            cases.push_back({R::owner, target, sole, all, true});
        }
    }
    // The last owner can be neither demoted nor removed, so a scene keeps at least one.
    cases.push_back({R::owner, R::owner, true, none, false});
    cases.push_back({R::owner, R::owner, false, all, true});
    for (const auto& c : cases) {
        SceneMember m = member(QStringLiteral("n"));
        m.role = c.target;
        const RoleChanges got = m.roleChanges(c.acting, c.soleOwner);
        EXPECT_EQ(got, (RoleChanges{c.roles, c.canRemove}))
            << (c.acting ? memberRole::rawValue(*c.acting).toStdString() : "none") << " -> "
            << memberRole::rawValue(c.target).toStdString() << " sole=" << c.soleOwner;
    }
}

TEST(MemberRole, TextsAndOrder) {
    EXPECT_EQ(memberRole::fromRawValue(QStringLiteral("owner")), MemberRole::owner);
    EXPECT_EQ(memberRole::fromRawValue(QStringLiteral("Owner")), std::nullopt);
    EXPECT_LT(memberRole::rank(MemberRole::viewer), memberRole::rank(MemberRole::member));
    EXPECT_LT(memberRole::rank(MemberRole::admin), memberRole::rank(MemberRole::owner));
    EXPECT_EQ(memberRole::detail(MemberRole::owner),
              QStringLiteral("Everything an admin can do, and makes other owners and can delete the world."));
    EXPECT_EQ(
        memberRole::detail(MemberRole::viewer),
        QStringLiteral("Uses the scene: runs jobs and asks the agent. Can't change cells, and their messages "
                       "wait for a member to approve."));
    // The web site is the build's setting, like the default server address.
    EXPECT_EQ(memberRole::helpURL(), QUrl(QStringLiteral(TARVIK_WEBSITE_URL "/concepts/roles")));
    // TARVIK_WEBSITE_URL has to be a string literal, since it is joined to the path at compile
    // time, and an https address for these checks to hold.
    EXPECT_TRUE(memberRole::helpURL().isValid());
    EXPECT_EQ(memberRole::helpURL().scheme(), QStringLiteral("https"));
}

} // namespace
