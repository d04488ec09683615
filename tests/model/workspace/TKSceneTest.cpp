/*
 * Pins how scene records move between JSON and memory: which members may be missing, which wrong
 * values are tolerated, which make the whole decode throw, and what is written back. Most tests
 * splice extra members into one minimal object with scene() and decode it with the shared decoder,
 * which takes camelCase and snake_case keys alike; the shared encoder writes snake_case. Scene
 * equality looks at too little to prove a field was kept, so tests that care about other fields
 * compare them directly or through sameValue(). The last two tests cover two smaller records.
 */
#include "model/workspace/TKScene.h"

#include "model/coding/CodingJSON.h"

#include "loomwork/TreeScene.h"

#include "TestJSON.h"

#include <gtest/gtest.h>

using namespace tarvik::model;
using namespace tarvik::model::testing;

namespace {

// Checked at compile time: if TKScene stops meeting the concept, this file no longer builds, and
// no test gets to run.
static_assert(tarvik::loomwork::TreeScene<TKScene>);

// Returns a minimal scene object with extra spliced in before the closing brace. Extra is a bare
// member list without braces or a leading comma: "mine": true gives ..., "updatedAt": 10, "mine":
// true}. One date is ISO text and the other a number, so a record built here reads both forms.
std::string scene(std::string_view extra) {
    std::string s = R"({"id": "s1", "name": "Plans", "createdAt": "2025-01-01T00:00:00Z", "updatedAt": 10)";
    if (!extra.empty()) {
        s += ", ";
        s += extra;
    }
    return s + "}";
}

TEST(TKScene, MinimalRecordTakesTheDefaults) {
    const auto s = decodeShared<TKScene>(scene(""));
    // Eight optionals joined in one check: it fails if one of them holds a value, without saying
    // which.
    EXPECT_FALSE(s.parentId || s.rootSceneId || s.tint || s.lastAgentId || s.hooks || s.theme || s.metadata ||
                 s.lastActivityAt);
    // Qt compares null and empty strings as equal, so this accepts either.
    EXPECT_EQ(s.description, QString());
    EXPECT_EQ(s.slug, QString());
    EXPECT_EQ(s.iconName, QStringLiteral("cube"));
    EXPECT_FALSE(s.isArchived);
    EXPECT_TRUE(s.isVisibleToOrg);
    EXPECT_TRUE(s.notifyOnComplete);
    EXPECT_TRUE(s.requireApproval);
    EXPECT_TRUE(s.approvalRules.empty());
    EXPECT_TRUE(s.featureFlags.flags.empty());
    EXPECT_EQ(s.sortOrder, 0);
    EXPECT_EQ(s.accountId, QString());
    EXPECT_EQ(s.guestCount, 0);
    EXPECT_FALSE(s.viewerIsGuest);
    EXPECT_FALSE(s.isMine);
    EXPECT_EQ(s.worldId(), QStringLiteral("s1"));
}

TEST(TKScene, ParentFromParentIdOrOrganizationId) {
    // parentId wins over organizationId, and a null parentId counts as absent, so the third row
    // falls through to w1. Both spellings of the two keys are read.
    const std::pair<const char*, const char*> cases[] = {
        {R"("organizationId": "w1")", "w1"},
        {R"("parentId": "s0", "organizationId": "w1")", "s0"},
        {R"("parentId": null, "organizationId": "w1")", "w1"},
        {R"("parent_id": "s0")", "s0"},
        {R"("organization_id": "w1")", "w1"},
    };
    for (const auto& [extra, parent] : cases)
        EXPECT_EQ(decodeShared<TKScene>(scene(extra)).parentId, QString::fromUtf8(parent)) << extra;

    // The world: root id, else parent, else own id.
    EXPECT_EQ(decodeShared<TKScene>(scene(R"("parentId": "s0", "rootSceneId": "w1")")).worldId(),
              QStringLiteral("w1"));
    EXPECT_EQ(decodeShared<TKScene>(scene(R"("parentId": "w2")")).worldId(), QStringLiteral("w2"));
}

TEST(TKScene, LenientSettingsAndFlags) {
    // Expected sizes after decoding extra. Both containers are all or nothing: in the second row
    // one rule without a tool empties the list, the valid shell rule included, and "dark": "no"
    // likewise discards beta.
    struct Case {
        const char* extra;
        std::size_t rules;
        std::size_t flags;
    };
    const Case cases[] = {
        {R"("settings": {"approvalRules": [{"tool": "shell"}]})", 1, 0},
        {R"("settings": {"approvalRules": [{"tool": "shell"}, {"prefix": "ls"}]})", 0, 0},
        {R"("settings": 5)", 0, 0},
        {R"("settings": null)", 0, 0},
        {R"("settings": {"approvalRules": "all"})", 0, 0},
        {R"("settings": {"approval_rules": [{"tool": "a"}, {"tool": "b"}]})", 2, 0},
        {R"("featureFlags": {"beta": true, "dark": false})", 0, 2},
        {R"("featureFlags": {"beta": true, "dark": "no"})", 0, 0},
        {R"("featureFlags": [true])", 0, 0},
        {R"("featureFlags": null)", 0, 0},
    };
    for (const auto& c : cases) {
        // A throw here would end the test, so the loop also proves that the malformed rows leave
        // the rest of the record readable.
        const auto s = decodeShared<TKScene>(scene(c.extra));
        EXPECT_EQ(s.approvalRules.size(), c.rules) << c.extra;
        EXPECT_EQ(s.featureFlags.flags.size(), c.flags) << c.extra;
    }
    const auto one = decodeShared<TKScene>(scene(R"("settings": {"approvalRules": [{"tool": "shell"}]})"));
    EXPECT_EQ(one.approvalRules.front(), (ApprovalRule{QStringLiteral("shell"), {}, {}, {}, {}}));
    // Flag keys are data: no conversion touches them.
    const auto flags = decodeShared<TKScene>(scene(R"("featureFlags": {"new_sidebar": true})"));
    EXPECT_EQ(flags.featureFlags.flags.count(QStringLiteral("new_sidebar")), 1u);
    // The member name turns into snake_case on writing, and the flags sit directly in that object
    // with no level between.
    EXPECT_EQ(boost::json::serialize(encodeShared(flags).at("feature_flags")), R"({"new_sidebar":true})");
}

TEST(TKScene, StrictFieldsFailTheRecord) {
    // The first four rows lack a required member or give null for it; the others hold a wrong
    // type, which fails even for members that may be absent. organizationId is checked although
    // parentId is present and would win.
    const char* failing[] = {
        R"({"name": "n", "createdAt": 0, "updatedAt": 0})",
        R"({"id": "s", "createdAt": 0, "updatedAt": 0})",
        R"({"id": "s", "name": "n", "updatedAt": 0})",
        R"({"id": "s", "name": null, "createdAt": 0, "updatedAt": 0})",
        R"({"id": "s", "name": "n", "createdAt": 0, "updatedAt": 0, "tint": 4})",
        R"({"id": "s", "name": "n", "createdAt": 0, "updatedAt": 0, "sortOrder": "1"})",
        R"({"id": "s", "name": "n", "createdAt": 0, "updatedAt": 0, "hooks": {"on_job_failed": "x"}})",
        R"({"id": "s", "name": "n", "createdAt": 0, "updatedAt": 0, "parentId": "p", "organizationId": 7})",
        R"({"id": "s", "name": "n", "createdAt": 0, "updatedAt": 0, "metadata": [1]})",
        R"({"id": "s", "name": "n", "createdAt": 0, "updatedAt": 0, "guest": "yes"})",
    };
    for (const char* json : failing)
        EXPECT_THROW(decodeShared<TKScene>(json), DecodingError) << json;
}

TEST(TKScene, WritesSettingsAndNeverOrganizationId) {
    const auto s = decodeShared<TKScene>(scene(R"("organizationId": "w1")"));
    const auto o = encodeShared(s);
    // Settings are written even when there are no rules to put in them.
    EXPECT_EQ(boost::json::serialize(o.at("settings")), R"({"approval_rules":[]})");
    EXPECT_FALSE(o.contains("organization_id"));
    EXPECT_EQ(o.at("parent_id"), "w1");
    // The order counts here: keysOf() lists members as the encoder inserted them. Absent optionals
    // such as tint and hooks get no key at all, while fields at their defaults are written.
    // viewerIsGuest and isMine appear as guest and mine.
    EXPECT_EQ(keysOf(o), (std::vector<std::string>{"id", "parent_id", "name", "description", "icon_name",
                                                   "slug", "is_archived", "is_visible_to_org",
                                                   "notify_on_complete", "require_approval", "settings",
                                                   "feature_flags", "sort_order", "created_at", "updated_at",
                                                   "account_id", "guest_count", "guest", "mine"}));
    EXPECT_EQ(boost::json::serialize(sharedJSONEncoder().encodeValue(FeatureFlags{})), "{}");
}

TEST(TKScene, RoundTripKeepsEveryField) {
    // The optional and defaulted fields get values unlike their defaults, so one lost in writing
    // would come back as the default and differ.
    const auto s = decodeShared<TKScene>(scene(R"(
        "parentId": "w1", "rootSceneId": "w1", "description": "d", "iconName": "leaf", "tint": "#00ff00",
        "slug": "plans", "isArchived": true, "isVisibleToOrg": false, "notifyOnComplete": false,
        "requireApproval": false, "lastAgentId": "ag",
        "settings": {"approvalRules": [{"tool": "shell", "field": "command", "prefix": "ls", "added_at": "2025-01-02",
                                        "addedBy": "u1"}]},
        "featureFlags": {"beta": true}, "sortOrder": -3,
        "hooks": {"on_job_completed": ["notify"], "onCallFailed": []}, "theme": "dark",
        "metadata": {"color_scheme": {"a": [1, null, "x"]}, "n": 2.5},
        "lastActivityAt": "2025-01-03T00:00:00.500Z", "accountId": "acc1", "guestCount": 2, "guest": true,
        "mine": true)"));
    const TKScene back = roundTrip(s);
    // Equality looks at id and account only, so compare the fields one by one.
    auto fields = [](const TKScene& x) {
        // std::tie holds references, so the scene passed in must outlive the tuple, as back and s
        // do. A field added to TKScene needs adding here, or the comparison below passes over it.
        // metadata is compared separately.
        return std::tie(x.parentId, x.rootSceneId, x.name, x.description, x.iconName, x.tint, x.slug,
                        x.isArchived, x.isVisibleToOrg, x.notifyOnComplete, x.requireApproval,
                        x.approvalRules, x.lastAgentId, x.featureFlags, x.sortOrder, x.hooks, x.theme,
                        x.createdAt, x.updatedAt, x.lastActivityAt, x.accountId, x.guestCount,
                        x.viewerIsGuest, x.isMine);
    };
    EXPECT_TRUE(fieldsEqual(fields(back), fields(s)));
    // Stops the test before the dereference below if metadata is missing.
    ASSERT_TRUE(back.metadata);
    EXPECT_EQ(*back.metadata, *s.metadata);
    // The date of a rule stays plain text and comes back exactly as it was read.
    EXPECT_EQ(back.approvalRules.front().addedAt, QStringLiteral("2025-01-02"));
    EXPECT_EQ(back.approvalRules.front().addedBy, QStringLiteral("u1"));
    // An empty hook list and a missing one are different states, and both survive the trip.
    ASSERT_TRUE(back.hooks && back.hooks->on_call_failed);
    EXPECT_TRUE(back.hooks->on_call_failed->empty());
    EXPECT_FALSE(back.hooks->on_job_failed);
    // Metadata keys are data.
    EXPECT_TRUE(back.metadata->contains(QStringLiteral("color_scheme")));
}

TEST(TKScene, EqualityIsIdAndAccount) {
    auto s = decodeShared<TKScene>(scene(R"("accountId": "a1")"));
    TKScene renamed = s;
    renamed.name = QStringLiteral("Other");
    renamed.featureFlags.flags[QStringLiteral("beta")] = true;
    EXPECT_EQ(renamed, s);
    // Equal scenes must hash alike, or hashed containers would miss them, so the changed name and
    // flag must not enter the hash.
    EXPECT_EQ(hashOf(renamed), hashOf(s));
    TKScene otherAccount = s;
    otherAccount.accountId = QStringLiteral("a2");
    EXPECT_NE(otherAccount, s);

    // The value comparison, which change detection uses, sees every field.
    EXPECT_TRUE(s.sameValue(TKScene(s)));
    EXPECT_FALSE(renamed.sameValue(s));
    TKScene later = s;
    later.lastActivityAt = TKDate::fromReference(5);
    EXPECT_FALSE(later.sameValue(s));
    TKScene unread = s;
    // Flipped, not set to a constant, so the two scenes differ whatever value was decoded.
    unread.isMine = !s.isMine;
    EXPECT_FALSE(unread.sameValue(s));
}

TEST(SceneHookConfig, ListsAbsentEmptyAndWrongType) {
    const auto h = decodeShared<SceneHookConfig>(
        R"({"on_job_completed": ["a", "b"], "onJobWaiting": [], "on_call_failed": null})");
    // A null list reads as absent and [] as present but empty. Present lists are written even when
    // empty, so on_job_waiting gets a key below and on_call_failed does not.
    EXPECT_EQ(h.on_job_completed, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(h.on_job_waiting, std::vector<QString>{});
    EXPECT_FALSE(h.on_call_failed);
    EXPECT_EQ(keysOf(encodeShared(h)), (std::vector<std::string>{"on_job_completed", "on_job_waiting"}));
    EXPECT_EQ(roundTrip(h), h);
    SceneHookConfig absent = h;
    absent.on_job_waiting.reset();
    EXPECT_NE(absent, h);
    // One element of the wrong type fails the decode; the list is not filtered.
    EXPECT_THROW(decodeShared<SceneHookConfig>(R"({"on_job_failed": [1]})"), DecodingError);
}

// No default steps in for a missing text, and a number is not converted to one.
TEST(FeatureFlagDefinition, RequiresAllThreeTexts) {
    EXPECT_EQ(
        decodeShared<FeatureFlagDefinition>(R"({"key": "beta", "name": "Beta", "description": "d"})").key,
        QStringLiteral("beta"));
    EXPECT_THROW(decodeShared<FeatureFlagDefinition>(R"({"key": "beta", "name": "Beta"})"), DecodingError);
    EXPECT_THROW(decodeShared<FeatureFlagDefinition>(R"({"key": "beta", "name": 1, "description": "d"})"),
                 DecodingError);
}

} // namespace
