// The composer's @-mentions: who is offered, the suggestions for the mention being typed, Return
// and the arrow keys while they show, and the roster from the server.
#include "ComposerFixture.h"

#include "model/async/Launch.h"

namespace tarvik::jobs::composer::test {
namespace {

using tarvik::testing::Response;

// Fills a scene with people, types into the composer and checks who is suggested and what Return,
// the arrow keys or a click make of the text. person() builds one member as the server sends it,
// and withPeople() serves and loads both lists before it returns, so the tests can read candidates
// right away. Suggestions are derived from the current input text, and taking one rewrites that
// text. The last two tests cover a scheduled job being edited and a roster that fails to load.
boost::json::object person(const char* id, const char* userId, const char* name, const char* github,
                           bool joined = true) {
    boost::json::object m{{"id", id},         {"scene_id", "s1"}, {"user_id", userId},
                          {"role", "member"}, {"name", name},     {"invited_at", "2025-03-04T10:20:30.123Z"}};
    if (joined)
        m["joined_at"] = "2025-03-04T10:20:30.123Z";
    // A null pointer leaves the key out, while "" writes an empty name; the first test below uses
    // both.
    if (github)
        m["github_username"] = github;
    return m;
}

// Keeps the order of the rows, so the comparisons check the ranking as well as who is listed.
std::vector<QString> usernames(const std::vector<inputs::MentionCandidate>& rows) {
    std::vector<QString> out;
    for (const auto& r : rows)
        out.push_back(r.username);
    return out;
}

class MentionsTest : public ComposerTest {
  protected:
    // The roster (the scene's audience) and the store's own member table of s1.
    JobComposerModel& withPeople(boost::json::array audience, boost::json::array members) {
        auto& c = make();
        // Both lists come from the same path and differ in the audience query value: "1" gets an
        // object with "people", other requests a bare array. The arrays are captured by value
        // because the handler is still called after the parameters of this method are gone.
        server.route("GET", u"/api/scenes/:id/members"_s,
                     [audience, members](const tarvik::testing::Request& r) {
                         if (r.queryValue(u"audience"_s) == u"1"_s)
                             return Response::json(boost::json::object{{"people", audience}});
                         return Response::json(members);
                     });
        // Each load is run to its end here, so the tests need no waiting of their own.
        store::testing::runLoop(store->loadMembers(u"s1"_s));
        store::testing::runLoop(c.loadMentionRoster());
        return c;
    }
};

TEST_F(MentionsTest, TheAgentComesFirstThenJoinedPeopleWithAGitHubNameEachOnce) {
    // Of the roster just grace remains: m2 has no GitHub name, m3 has not joined and m4's name is
    // empty. From the member table m5 is dropped although its id, name and GitHub name all differ
    // from m1's, because the user id u-grace is the same; m6 is new and is added.
    auto& c = withPeople(
        {person("m1", "u-grace", "Grace Hopper", "grace"), person("m2", "u-ada", "Ada", nullptr),
         person("m3", "u-inv", "Invited", "invited", false), person("m4", "u-empty", "Empty", "")},
        {person("m5", "u-grace", "Grace (scene)", "grace2"), person("m6", "u-alan", "Alan Turing", "alan")});
    const auto all = c.mentionCandidates();
    EXPECT_EQ(usernames(all), (std::vector<QString>{u"Tarvik"_s, u"grace"_s, u"alan"_s}))
        << "no GitHub name, not joined or already listed: not offered";
    EXPECT_TRUE(all[0].isAgent);
    EXPECT_EQ(all[1].name, u"Grace Hopper"_s) << "the roster's entry wins";
}

TEST_F(MentionsTest, SuggestionsFollowTheMentionTypedAtTheEnd) {
    boost::json::array many;
    // Eight people, grace and the agent make ten candidates, enough to show that a bare "@" is cut
    // to six rows.
    for (int i = 0; i < 8; ++i) {
        const std::string n = "p" + std::to_string(i);
        many.push_back(person(n.c_str(), ("u" + n).c_str(), n.c_str(), n.c_str()));
    }
    many.push_back(person("g", "u-grace", "Grace Hopper", "grace"));
    auto& c = withPeople(many, {});
    struct Case {
        const char* text;
        std::vector<QString> expected;
    };
    // Matching ignores case: "hop" finds Hopper and "ta" finds Tarvik. An opening bracket before
    // the "@" starts a mention just as a space does, but a letter does not.
    const std::vector<Case> cases{
        {"@", {u"Tarvik"_s, u"p0"_s, u"p1"_s, u"p2"_s, u"p3"_s, u"p4"_s}}, // at most six, agent first
        {"ask @gr", {u"grace"_s}},
        {"ask @hop", {u"grace"_s}}, // contained in the name
        {"ask @grace and", {}},     // the mention is not at the end
        {"mail@gr", {}},            // not a mention: no space before the "@"
        {"(@ta", {u"Tarvik"_s}},
        {"no mention", {}},
        {"@nobody", {}},
    };
    for (const auto& k : cases) {
        c.setInputText(QString::fromUtf8(k.text));
        EXPECT_EQ(usernames(c.mentionSuggestions()), k.expected) << k.text;
        // The list model and the computed suggestions are read separately, so a list that was not
        // refreshed after a text change is caught.
        EXPECT_EQ(c.mentions()->count(), int(k.expected.size())) << k.text << ": the list follows the text";
        EXPECT_EQ(c.showsMentions(), !k.expected.empty()) << k.text;
    }
}

TEST_F(MentionsTest, ReturnTakesTheHighlightedSuggestionAndSendsNothing) {
    auto& c = withPeople(
        {person("m1", "u-grace", "Grace Hopper", "grace"), person("m2", "u-gus", "Gus Grissom", "gus")}, {});
    consentGiven();
    c.setInputText(u"ask @g"_s);
    ASSERT_EQ(usernames(c.mentionSuggestions()), (std::vector<QString>{u"grace"_s, u"gus"_s}));
    // Nothing has moved the highlight yet, so Return takes the first row, grace.
    c.submitFromInput();
    // The space added after the name ends the mention, which is also why the suggestions close.
    EXPECT_EQ(c.inputText(), u"ask @grace "_s);
    EXPECT_FALSE(firstMessage) << "Return only took the mention";
    EXPECT_FALSE(c.showsMentions());

    // Down moves the highlight (wrapping at the end), Return takes the row it is on.
    c.setInputText(u"and @g"_s);
    EXPECT_TRUE(c.textInput()->moveHighlight(1));
    EXPECT_EQ(c.mentions()->highlightedRow(), 1);
    EXPECT_TRUE(c.textInput()->moveHighlight(1));
    EXPECT_EQ(c.mentions()->highlightedRow(), 0);
    // Up from row 0 wraps to the last row, 1, so the Return that follows takes gus.
    EXPECT_TRUE(c.textInput()->moveHighlight(-1));
    c.submitFromInput();
    EXPECT_EQ(c.inputText(), u"and @gus "_s);

    // Without a mention the arrow keys stay the field's and Return sends.
    EXPECT_FALSE(c.textInput()->moveHighlight(1));
    c.submitFromInput();
    ASSERT_TRUE(firstMessage);
    // The space left behind by the taken mention is trimmed from the message that goes out.
    EXPECT_EQ(firstMessage->text, u"and @gus"_s);
}

TEST_F(MentionsTest, AClickedRowReplacesTheTypedMention) {
    auto& c = withPeople({person("m1", "u-grace", "Grace Hopper", "grace")}, {});
    c.setInputText(u"@"_s);
    // Row 0 is the agent, so row 1 is grace.
    c.mentions()->pick(1);
    EXPECT_EQ(c.inputText(), u"@grace "_s);
    // The text now ends in a space, so there is no open mention for the new name to replace.
    c.insertMention({u"x"_s, u"X"_s, std::nullopt, false});
    EXPECT_EQ(c.inputText(), u"@grace "_s) << "no mention typed: nothing changes";
}

TEST_F(MentionsTest, WhileAScheduledJobIsEditedNoSuggestionsShowAndReturnSavesTheEdit) {
    auto& c = withPeople({person("m1", "u-grace", "Grace Hopper", "grace")}, {});
    // Return saves the edit through this request, so it needs an answer that succeeds.
    server.respond("PUT", u"/api/jobs/:id/subscription"_s, Response::json(boost::json::object{}));
    model::ScheduleConfig config;
    config.cron = u"0 9 * * *"_s;
    c.scheduling().beginEditing(u"j1"_s, u"Morning"_s, u"Report"_s, config);
    // Outside an edit this text would offer the agent and grace; here the "@" stays plain text and
    // the arrow keys are not taken.
    c.setInputText(u"Report to @"_s);
    EXPECT_FALSE(c.showsMentions());
    EXPECT_FALSE(c.textInput()->moveHighlight(1));
    c.submitFromInput();
    EXPECT_FALSE(c.isEditingSchedule()) << "Return saved the edit";
}

TEST_F(MentionsTest, ARosterThatFailsToLoadLeavesTheSuggestionsWorking) {
    auto& c = make();
    server.respond("GET", u"/api/scenes/:id/members"_s, Response::error(500, u"down"_s));
    store::testing::runLoop(c.loadMentionRoster());
    EXPECT_TRUE(c.mentionRoster().empty());
    c.setInputText(u"@"_s);
    // The agent's row does not depend on the server, so it is offered even with an empty roster.
    EXPECT_EQ(usernames(c.mentionSuggestions()), (std::vector<QString>{u"Tarvik"_s}));
    EXPECT_FALSE(c.toast()->shown()) << "nothing shown to the user";
}

} // namespace
} // namespace tarvik::jobs::composer::test
