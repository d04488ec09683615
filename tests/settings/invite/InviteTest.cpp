// The invite sheet's rules, and its model against the fake server with a manual clock.
#include "support/SettingsStage.h"

#include "settings/invite/InviteRules.h"
#include "settings/invite/SceneInviteModel.h"

#include "services/github/GitHubService.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tarvik::settings::testing {
namespace {

using invite::Invitee;
using model::MemberRole;
using tarvik::testing::waitUntil;
using namespace std::chrono_literals;

// Covers the invite sheet in two layers. The rules tests call plain functions that read the typed
// text, filter world members, build the member to send and word the outcome. The model tests run
// SceneInviteModel against the fake server, with a manual clock for the pause before a search.
// There the path goes from typing or selecting to an invitee, then to a send, and ends in an
// outcome text or a request to close.
TEST(InviteRulesTest, ReadingTheTypedText) {
    struct Case {
        const char* text;
        const char* email; // "" for none
        bool searches;
    } cases[] = {
        {"a", "", false},
        {"ad", "", true},
        {"  ", "", true},
        {"ada@", "", false},
        {"ada@tarvik", "", false},
        {"  Ada.L@Tarvik.TEST ", "ada.l@tarvik.test", false},
        {"ada @tarvik.test", "", false},
        {"ada.lovelace", "", true},
        {"é", "", false}, // one character as a reader counts it
    };
    // An address is trimmed and lower-cased, and its domain needs a dot, so ada@tarvik gives none.
    // A search needs two characters and no @. Spaces count towards the two, so a text of two
    // blanks does search.
    for (const auto& c : cases) {
        EXPECT_EQ(invite::emailCandidate(q(c.text)).value_or(QString()), q(c.email)) << c.text;
        EXPECT_EQ(invite::searchesGitHub(q(c.text)), c.searches) << c.text;
    }
    // Two code points that a reader sees as one letter. Counting QString units would give 2 and
    // start a search.
    EXPECT_FALSE(invite::searchesGitHub(QString::fromUtf8("e\xCC\x81"))); // e + combining accent

    auto ada = member("w1", "w1", "u1", MemberRole::owner, "Ada Lovelace", true, "ada@tarvik.test");
    auto grace = member("w2", "w1", "u2", MemberRole::admin, "Grace Hopper");
    grace.githubUsername = q("ghopper");
    const std::vector<model::SceneMember> base{ada, grace};
    EXPECT_EQ(invite::matchingWorldMembers(base, QString()).size(), 2u);
    // The filter ignores case and looks at the GitHub name as well as at the name and the address.
    EXPECT_EQ(invite::matchingWorldMembers(base, q("GHOP")).front().id, q("w2"));
    EXPECT_EQ(invite::matchingWorldMembers(base, q("tarvik.test")).front().id, q("w1"));
    // The blank is part of the query, and neither member has a blank followed by "ada" in a
    // searched text.
    EXPECT_TRUE(invite::matchingWorldMembers(base, q(" ada")).empty()); // not trimmed

    // An owner has four roles to give. An admin, a member and someone with no known role get the
    // same three, in this order and without owner.
    EXPECT_EQ(invite::assignableRoles(MemberRole::owner).size(), 4u);
    for (auto role :
         {std::optional(MemberRole::admin), std::optional(MemberRole::member), std::optional<MemberRole>()})
        EXPECT_EQ(invite::assignableRoles(role),
                  (std::vector<MemberRole>{MemberRole::viewer, MemberRole::member, MemberRole::admin}));
}

TEST(InviteRulesTest, TheMemberThatIsSent) {
    // Time and id are handed in by the caller, so the built member can be compared with fixed
    // values.
    const auto now = model::TKDate::fromReference(800000000.0);
    Invitee email;
    email.kind = Invitee::Kind::email;
    email.email = q("ada.l@tarvik.test");
    // An address alone is enough to build a member. The part before the @ becomes the name, and
    // without a user id and a join date the member is pending.
    auto m = *invite::memberToAdd(email, std::nullopt, MemberRole::member, q("s1"), now, q("id-1"));
    EXPECT_EQ(m.name, q("ada.l"));
    EXPECT_EQ(m.email, q("ada.l@tarvik.test"));
    EXPECT_TRUE(m.userId.isEmpty());
    EXPECT_FALSE(m.joinedAt);
    EXPECT_TRUE(m.isPending());

    Invitee world;
    world.kind = Invitee::Kind::worldMember;
    world.member = member("w2", "w1", "u2", MemberRole::admin, "Grace Hopper", true, "grace@tarvik.test");
    world.member.githubUsername = q("ghopper");
    // The world membership is copied into a new scene membership: the account and GitHub name
    // stay, while the id, the scene and the role are new. Grace is an admin of the world but joins
    // the scene as viewer.
    m = *invite::memberToAdd(world, std::nullopt, MemberRole::viewer, q("s1"), now, q("id-2"));
    EXPECT_EQ(m.id, q("id-2"));
    EXPECT_EQ(m.sceneId, q("s1"));
    EXPECT_EQ(m.userId, q("u2"));
    EXPECT_EQ(m.role, MemberRole::viewer);
    EXPECT_EQ(m.githubUsername, q("ghopper"));
    EXPECT_TRUE(m.joinedAt);

    Invitee hit;
    hit.kind = Invitee::Kind::github;
    hit.account =
        services::GitHubSearchUser{583231, q("octocat"), q("https://avatars.test/o.png"), q("User")};
    // With only the search hit, the login doubles as the name, the numeric id becomes text and
    // there is no address.
    m = *invite::memberToAdd(hit, std::nullopt, MemberRole::member, q("s1"), now, q("id-3"));
    EXPECT_EQ(m.githubId, q("583231"));
    EXPECT_EQ(m.name, q("octocat"));
    EXPECT_FALSE(m.email);
    services::GitHubUser profile{583231,           q("octocat"),          q("https://avatars.test/p.png"),
                                 q("The Octocat"), q("octo@github.test"), std::nullopt,
                                 std::nullopt,     std::nullopt};
    // Where profile and hit differ, the profile wins: the picture is p.png, not the o.png of the
    // hit.
    m = *invite::memberToAdd(hit, profile, MemberRole::member, q("s1"), now, q("id-3"));
    EXPECT_EQ(m.name, q("The Octocat"));
    EXPECT_EQ(m.email, q("octo@github.test"));
    EXPECT_EQ(m.avatarUrl, q("https://avatars.test/p.png"));
    EXPECT_EQ(invite::inviteeTitle(hit, profile), q("The Octocat"));
    // The title falls back in steps: the profile's full name, then its login, and with no profile
    // at all the hit's login with an @ in front.
    profile.name.reset();
    EXPECT_EQ(invite::inviteeTitle(hit, profile), q("octocat"));
    EXPECT_EQ(invite::inviteeTitle(hit, std::nullopt), q("@octocat"));

    // A suggestion has no id until its profile came.
    Invitee suggestion = hit;
    // An id of 0 means not known yet. Without a profile no member can be built from it.
    suggestion.account.id = 0;
    EXPECT_FALSE(invite::memberToAdd(suggestion, std::nullopt, MemberRole::member, q("s1"), now, q("id-4")));
    profile.id = 99;
    // The profile supplies the missing id, so the member gets 99 and never the 0 of the
    // suggestion.
    EXPECT_EQ(invite::memberToAdd(suggestion, profile, MemberRole::member, q("s1"), now, q("id-4"))->githubId,
              q("99"));
    EXPECT_FALSE(invite::memberToAdd(std::nullopt, std::nullopt, MemberRole::member, q("s1"), now, q("x")));
}

TEST(InviteRulesTest, OutcomeAndRelationTexts) {
    auto pending = member("p", "s1", nullptr, MemberRole::member, "ada", false, "ada@tarvik.test");
    EXPECT_EQ(invite::outcomeTitle(pending), q("Invitation Sent"));
    EXPECT_EQ(invite::outcomeSentence(pending), q("We emailed an invite to ada@tarvik.test. They join as "
                                                  "member once they sign in with that address."));
    auto joined = member("m", "s1", "u1", MemberRole::admin, "Ada");
    // With an account and a join date the texts speak of a member who is in already, not of an
    // emailed invite.
    EXPECT_EQ(invite::outcomeTitle(joined), q("Member Added"));
    EXPECT_EQ(invite::outcomeSentence(joined), q("Ada already has an account, so they're in now as admin."));
    EXPECT_EQ(invite::relationLabel(q("org")), q("World"));
    // A relation the texts don't know still gets the general person symbol but no label.
    EXPECT_EQ(invite::relationSymbol(q("fan")), q("person"));
    EXPECT_EQ(invite::relationLabel(q("fan")), QString());
    // A login of one letter gives one initial; nothing is read past its end.
    EXPECT_EQ(invite::loginInitials(q("x")), q("X"));
}

// Member order matters: the GitHub service is built from the stage's API and the sheet points to
// that service, so the sheet is declared last and destroyed first.
class InviteModelTest : public ::testing::Test {
  protected:
    SettingsStage stage;
    services::GitHubService gitHub{stage.api};
    std::unique_ptr<SceneInviteModel> sheet;

    // Prepares the answers before appear(), since that starts loading the suggestions, and returns
    // once they are in. A test therefore begins with one suggestion, octocat. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    SceneInviteModel& open(std::optional<MemberRole> role = MemberRole::owner) {
        stage.server.respond("GET", q("/api/github/suggestions"),
                             Response::json(json::object{
                                 {"suggestions", json::array{{{"login", "octocat"},
                                                              {"avatarUrl", "https://avatars.test/o.png"},
                                                              {"source", "mutual"}}}}}));
        stage.server.respond(
            "GET", q("/api/github/users/search"),
            Response::json(json::array{{{"id", 1}, {"login", "ada"}, {"avatar_url", ""}, {"type", "User"}}}));
        stage.hold(role);
        // A local copy, so the GitHub service must be set on it before the model is built from it.
        auto services = stage.services();
        services.gitHub = &gitHub;
        sheet = std::make_unique<SceneInviteModel>(services, stage.scene);
        sheet->appear();
        EXPECT_TRUE(waitUntil([&] { return !sheet->isLoadingSuggestions(); }));
        return *sheet;
    }
    QList<Request> searches() const { return stage.server.requestsTo("GET", q("/api/github/users/search")); }
};

TEST_F(InviteModelTest, FastTypingMakesOneSearchAfterThePause) {
    auto& s = open();
    QSignalSpy ended(&s, &SceneInviteModel::searchEnded);
    s.setSearchText(q("a"));
    EXPECT_FALSE(s.isSearching());
    s.setSearchText(q("ad"));
    // The model reports searching as soon as the text qualifies, before any request has gone out.
    EXPECT_TRUE(s.isSearching());
    // The pause is 300 ms and starts over with each text. "ad" comes at 0 and "ada" at 200, so at
    // 499 there is still no request and the single one goes out at 500.
    stage.clock.advance(200ms);
    s.setSearchText(q("ada"));
    stage.clock.advance(299ms);
    // Lets timers that are due run, so that the empty list means no request rather than one not
    // yet handled.
    QCoreApplication::processEvents();
    EXPECT_TRUE(searches().isEmpty());
    stage.clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
    ASSERT_EQ(searches().size(), 1);
    EXPECT_EQ(searches().front().queryValue(q("q")), q("ada"));
    EXPECT_EQ(searches().front().queryValue(q("limit")), q("5"));
    EXPECT_EQ(s.githubHits().size(), 1);
    stage.clock.advance(1s);
    QCoreApplication::processEvents();
    EXPECT_EQ(searches().size(), 1); // the earlier texts' pauses ended without a request

    // An "@" never reaches GitHub and empties the hits.
    s.setSearchText(q("ada@"));
    stage.clock.advance(1s);
    QCoreApplication::processEvents();
    EXPECT_EQ(searches().size(), 1);
    EXPECT_TRUE(s.githubHits().isEmpty());
    EXPECT_EQ(s.emptyState(), q("noMatch"));
    EXPECT_EQ(s.emptyTitle(), q("No results found"));
}

TEST_F(InviteModelTest, ASuggestionCanBeAddedOnlyOnceItsProfileCame) {
    // The gate holds the profile back, so the state between choosing and being able to send can be
    // seen.
    auto gate = stage.server.gate();
    stage.server.route("GET", q("/api/github/users/:login"), [gate](const Request&) {
        gate->wait();
        return Response::json(
            json::object{{"id", 583231}, {"login", "octocat"}, {"avatar_url", "https://avatars.test/o.png"}});
    });
    auto& s = open();
    ASSERT_EQ(s.suggestions().size(), 1);
    EXPECT_EQ(s.suggestions().front().toMap().value(q("relation")).toString(), q("Mutual"));
    // Connected before the choice, as that is what starts the profile request.
    QSignalSpy details(&s, &SceneInviteModel::detailsEnded);
    s.selectSuggestion(0);
    EXPECT_EQ(s.inviteeKind(), q("github"));
    EXPECT_TRUE(s.isLoadingDetails());
    // The suggestion carries no GitHub id, so there is no member to send until the profile brings
    // 583231.
    EXPECT_FALSE(s.canSend());
    EXPECT_EQ(s.sendTitle(), q("Add"));
    ASSERT_TRUE(gate->waitForWaiters(1));
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return details.count() == 1; }));
    EXPECT_TRUE(s.canSend());
    EXPECT_EQ(s.memberToAdd()->githubId, q("583231"));

    // Typing drops the choice.
    s.setSearchText(q("o"));
    EXPECT_EQ(s.inviteeKind(), QString());
    EXPECT_FALSE(s.canSend());
}

TEST_F(InviteModelTest, AnEmailInvitationEndsInTheOutcomeAndAFailureKeepsTheCard) {
    auto& s = open(MemberRole::admin);
    EXPECT_EQ(s.roles().size(), 3);
    // A role outside the offered list is ignored, and the default of member stays.
    s.setSelectedRole(q("owner")); // not offered to an admin
    EXPECT_EQ(s.selectedRole(), q("member"));
    stage.server.respond("POST", q("/api/scenes/:id/members"), Response::error(409, q("Already invited")));
    s.setSearchText(q(" Charles@Tarvik.test "));
    s.submit(); // Return chooses the address
    EXPECT_EQ(s.inviteeKind(), q("email"));
    EXPECT_EQ(s.inviteeTitle(), q("charles@tarvik.test"));
    QSignalSpy sent(&s, &SceneInviteModel::sendChanged);
    s.submit(); // Return again sends
    EXPECT_TRUE(s.isSending());
    s.sendInvite(); // a second send waits for the first
    ASSERT_TRUE(waitUntil([&] { return !s.isSending(); }));
    // The sendInvite() made while the first was under way added no request.
    EXPECT_EQ(stage.server.requestsTo("POST", q("/api/scenes/:id/members")).size(), 1);
    // After the refusal the invitee is still chosen, so sending can be tried again without typing
    // the address anew.
    EXPECT_FALSE(s.sendError().isEmpty());
    EXPECT_EQ(s.inviteeKind(), q("email"));

    stage.server.respond("POST", q("/api/scenes/:id/members"),
                         Response::json(201, memberJSON("p9", "s1", nullptr, "member", "charles", false,
                                                        "charles@tarvik.test")));
    QSignalSpy closed(&s, &SceneInviteModel::closeRequested);
    s.sendInvite();
    ASSERT_TRUE(waitUntil([&] { return s.emailed(); }));
    EXPECT_EQ(s.outcomeTitle(), q("Invitation Sent"));
    // An emailed invitation leaves the sheet open to show its outcome; only adding someone who has
    // an account asks to close.
    EXPECT_EQ(closed.count(), 0);
    // The last request is the repeated one; the first was answered with 409.
    const auto body = stage.server.requestsTo("POST", q("/api/scenes/:id/members")).back().body;
    EXPECT_TRUE(body.contains("\"email\":\"charles@tarvik.test\"")) << body.toStdString();
    // A pending member has no join date, and the field is left out of the body altogether.
    EXPECT_FALSE(body.contains("joinedAt")) << body.toStdString();
}

TEST_F(InviteModelTest, AddingAWorldMemberCloses) {
    auto& s = open();
    // The member enters the store after the sheet was opened, so the open model has to follow
    // later changes of the store.
    stage.store.upsertMember(member("w9", "w1", "u9", MemberRole::member, "Alan Turing"));
    stage.store.bumpRevision();
    ASSERT_EQ(s.worldMembers().size(), 1);
    stage.server.respond("POST", q("/api/scenes/:id/members"),
                         Response::json(201, memberJSON("m9", "s1", "u9", "member", "Alan Turing")));
    s.selectWorldMember(q("w9"));
    EXPECT_EQ(s.sendTitle(), q("Add"));
    QSignalSpy closed(&s, &SceneInviteModel::closeRequested);
    s.sendInvite();
    ASSERT_TRUE(waitUntil([&] { return closed.count() == 1; }));
    // Nobody was emailed, so there is no outcome to show and the sheet closes instead.
    EXPECT_FALSE(s.emailed());
}

} // namespace
} // namespace tarvik::settings::testing
