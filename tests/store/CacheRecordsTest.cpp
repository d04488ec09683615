// The on-disk form of the cache files: whole records come back as they were written, keys and dates
// are written in one form and read in several, and a file that does not match is a miss.

#include "StoreFixture.h"

#include <QJsonDocument>

#include <set>

using namespace tarvik;
using namespace tarvik::store;
using namespace tarvik::store::testing;

namespace {

// The same map serves as scene metadata and as asset fields, so both places are tested with it.
// The nested object holds deepKey and deep_key side by side: if the snake_case conversion of
// record members reached into this data, both would become deep_key and one value would be lost.
model::AnyCodableMap freeForm() {
    // Keys of every spelling, also inside nested values: they are data and must come back as held.
    return model::AnyCodableMap{
        {q("hostname"), model::AnyCodable(q("box-1"))},
        {q("nextRun"), model::AnyCodable(q("2025-01-01T00:00:00Z"))},
        {q("snake_key"), model::AnyCodable(qint64(7))},
        {q("HTTPServer"), model::AnyCodable(true)},
        {q("_private_"), model::AnyCodable(2.5)},
        {q("nested"), model::AnyCodable(boost::json::parse(R"({"innerKey":[{"deepKey":1,"deep_key":2}]})"))},
    };
}

// Starts from the plain scene helper and sets the further fields to values that a loader could not
// fill in by itself. The id s1 matters, since the tests load this record back under it. The
// fraction .125 has an exact binary form, so the date can come back without rounding.
model::TKScene richScene() {
    auto s = scene("s1", "Kitchen");
    s.parentId = q("w1");
    s.rootSceneId = q("w1");
    s.tint = q("#112233");
    s.lastAgentId = q("agent-7");
    s.isVisibleToOrg = false;
    s.requireApproval = false;
    s.sortOrder = 4;
    s.metadata = freeForm();
    s.lastActivityAt = model::TKDate::fromReference(700000200.125);
    s.accountId = q("https://self.example|u-1");
    s.guestCount = 2;
    s.viewerIsGuest = true;
    s.isMine = true;
    return s;
}

// The asset counterpart of richScene, with free-form data under fields. The fraction .75 is exact
// in binary too, so a difference after loading means the value was changed and not merely rounded.
model::Asset richAsset() {
    auto a = asset("c-1", "Workstation");
    a.type = q("macos/workstation");
    a.fields = freeForm();
    a.group = q("Machines");
    a.externalId = q("ext-1");
    a.isInfrastructure = true;
    a.updatedAt = model::TKDate::fromReference(700000300.75);
    return a;
}

// Returns the member names of the outermost object as a set, so the order in the file does not
// matter to a comparison. Parsing throws on malformed text and as_object throws on any other kind
// of value, so a broken file fails the test instead of giving an empty set.
std::set<std::string> topKeys(const QByteArray& bytes) {
    std::set<std::string> keys;
    const auto json = boost::json::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    for (const auto& member : json.as_object())
        keys.insert(std::string(member.key()));
    return keys;
}

} // namespace

using CacheRecordsTest = CacheTest;

// All saves are done before the first load, so a save that damaged the file of another would be
// noticed. That matters for s1, where the full record, the head, the enriched assets and the
// agents share one scene folder.
TEST_F(CacheRecordsTest, EveryRecordComesBackWhole) {
    const auto f = folder();
    const auto world = scene("w1", "Home");
    const std::vector<model::TKScene> scenes{richScene(), scene("s2")};
    const std::vector<model::SceneMember> members{member("m1"), member("m2")};
    auto second = job("j2");
    // The second job has its optional list and date set while j1 stays as the helper makes it, so
    // one list covers both shapes.
    second.assetIds = std::vector<QString>{q("c-1")};
    second.nextRunAt = model::TKDate::fromReference(700009999.5);
    const std::vector<model::Job> jobs{job("j1"), second};
    const std::vector<model::Asset> assets{richAsset(), asset("c-2")};
    auto withExecutor = agent("a1");
    // The executor's own keys are data as well. One is in camel case and one in snake case, so a
    // conversion in either direction would change one of them.
    withExecutor.executor =
        model::AgentExecutor{q("run_shell"), {{q("maxTokens"), q("3")}, {q("api_base"), q("x")}}};
    withExecutor.description = q("Writes things");
    const std::vector<model::Agent> agents{withExecutor, agent("a2")};
    const std::vector<model::RecommendedAgent> recommended{
        {q("writer"), q("Writer"), q("Drafts"), q("handle-a1")}};

    f.saveOrganizations({world, scene("w2")});
    f.saveOrganizationFull(world, scenes, members);
    f.saveSceneFull(richScene(), members, assets, jobs, q("head-42"));
    f.saveEnrichedAssets(assets, q("s1"));
    f.saveAgents(agents, q("handle-a2"), recommended, q("s1"));
    f.saveConversation(conversation("conv-1"));
    // The arguments are the organization icons, the scene icons and the tints. Leaving out the
    // middle one checks further down that it loads as nullopt and not as an empty list.
    f.saveIcons(iconGroups("Worlds"), std::nullopt, {Tint{q("#FF0000"), q("Red")}});
    // The results of the saves are not looked at, so the error log is asked before loading.
    // Stopping here keeps a failed write from showing up as a puzzling mismatch below.
    ASSERT_TRUE(log->messages(model::LogLevel::error).empty());

    const auto orgs = f.loadOrganizations();
    ASSERT_TRUE(orgs);
    EXPECT_EQ(written(*orgs), written(std::vector<model::TKScene>{world, scene("w2")}));

    const auto full = f.loadOrganizationFull(q("w1"));
    ASSERT_TRUE(full);
    EXPECT_EQ(written(full->organization), written(world));
    EXPECT_EQ(written(full->scenes), written(scenes));
    EXPECT_EQ(written(full->members), written(members));

    const auto sceneFull = f.loadSceneFull(q("s1"));
    ASSERT_TRUE(sceneFull);
    EXPECT_EQ(written(sceneFull->scene), written(richScene()));
    EXPECT_EQ(written(sceneFull->members), written(members));
    EXPECT_EQ(written(sceneFull->assets), written(assets));
    EXPECT_EQ(written(sceneFull->jobs), written(jobs));
    EXPECT_EQ(sceneFull->stateHash, q("head-42"));
    // The hash is reachable in two ways: inside the full record, and through cachedHead, which
    // looks at the small head file first. One saveSceneFull call has to supply both.
    EXPECT_EQ(f.cachedHead(q("s1")), q("head-42"));

    const auto enriched = f.loadEnrichedAssets(q("s1"));
    ASSERT_TRUE(enriched);
    EXPECT_EQ(written(*enriched), written(assets));

    const auto loadedAgents = f.loadAgents(q("s1"));
    ASSERT_TRUE(loadedAgents);
    EXPECT_EQ(written(loadedAgents->agents), written(agents));
    EXPECT_EQ(loadedAgents->defaultAgentId, q("handle-a2"));
    EXPECT_EQ(written(loadedAgents->recommended), written(recommended));

    const auto conv = f.loadConversation(q("conv-1"));
    ASSERT_TRUE(conv);
    EXPECT_EQ(written(*conv), written(conversation("conv-1")));

    const auto icons = f.loadIcons();
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->organizationIcons, iconGroups("Worlds"));
    EXPECT_EQ(icons->sceneIcons, std::nullopt);
    EXPECT_EQ(icons->tintColors, (std::vector<Tint>{{q("#FF0000"), q("Red")}}));
}

// Looks at single keys and fields of the loaded record, where the test above compares whole
// records. Members, jobs and state hash are passed as nullopt to see what a load makes of them.
TEST_F(CacheRecordsTest, FreeFormKeysAndUnderscoredMembersSurvive) {
    const auto f = folder();
    f.saveSceneFull(richScene(), std::nullopt, {richAsset()}, std::nullopt, std::nullopt);
    const auto loaded = f.loadSceneFull(q("s1"));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->assets.size(), 1u);
    const auto& cell = loaded->assets.front();
    ASSERT_TRUE(cell.fields);
    QStringList keys;
    for (const auto& [key, value] : *cell.fields)
        keys << key;
    // The expected list is in character code order, not in the order of freeForm: the capital H
    // comes before the underscore, which comes before the small letters, and nested comes before
    // nextRun because s sorts before x.
    EXPECT_EQ(keys, (QStringList{q("HTTPServer"), q("_private_"), q("hostname"), q("nested"), q("nextRun"),
                                 q("snake_key")}));
    // Comparing the serialized text also fixes the order of the inner keys and the integer form of
    // the numbers. A converted key would show up as inner_key.
    EXPECT_EQ(boost::json::serialize(cell.fields->find(q("nested"))->json()),
              R"({"innerKey":[{"deepKey":1,"deep_key":2}]})");
    EXPECT_EQ(cell.isInfrastructure, true);
    ASSERT_TRUE(loaded->scene.metadata);
    // These two would be missing from the map if metadata keys were rewritten like the scene's own
    // members, for example nextRun as next_run.
    EXPECT_TRUE(loaded->scene.metadata->contains(q("nextRun")));
    EXPECT_TRUE(loaded->scene.metadata->contains(q("HTTPServer")));
    EXPECT_EQ(loaded->scene.accountId, q("https://self.example|u-1"));
    // Absent lists are stored empty.
    EXPECT_TRUE(loaded->members.empty());
    EXPECT_TRUE(loaded->jobs.empty());
}

// Checks the bytes on disk and not what a load returns, since a load accepts several spellings and
// would hide a change in the written form.
TEST_F(CacheRecordsTest, FilesHoldCompactJSONUnderSnakeCaseKeys) {
    // Set ahead of the saves, because they stamp cached_at from this clock. The half second shows
    // that fractions are kept, and makes the parsed number a double like the one it is compared
    // with at the end.
    clock.setNow(model::TKDate::fromReference(800000000.5));
    const auto f = folder();
    f.saveOrganizations({scene("w1")});
    f.saveOrganizationFull(scene("w1"), {}, {});
    // A bare {} for an optional parameter would mean nullopt, so the empty lists of members and
    // jobs are spelled out with their type. Scene s1 is saved with everything present and s2 with
    // everything optional absent.
    f.saveSceneFull(scene("s1"), std::vector<model::SceneMember>{}, {}, std::vector<model::Job>{}, q("h1"));
    f.saveSceneFull(scene("s2"), std::nullopt, {}, std::nullopt, std::nullopt);
    f.saveEnrichedAssets({}, q("s1"));
    f.saveAgents({}, q("d"), std::vector<model::RecommendedAgent>{}, q("s1"));
    f.saveAgents({}, std::nullopt, std::nullopt, q("s2"));
    f.saveConversation(conversation("c1"));
    f.saveIcons(iconGroups("W"), iconGroups("S"), {});
    // There is one icon path, so the file saved without groups is moved aside before the next save
    // takes its place. It follows a save that did have groups, so their absence from the moved
    // file also shows that a save replaces the file and does not merge into it.
    const QString iconsWithout = home.path() + q("/icons-without-groups.json");
    f.saveIcons(std::nullopt, std::nullopt, {});
    QFile::rename(f.iconsPath(), iconsWithout);
    f.saveIcons(iconGroups("W"), iconGroups("S"), {});

    using Keys = std::set<std::string>;
    // Comparing the s1 and s2 rows gives the rule for absent values. An absent state hash, default
    // agent, recommended list or icon group leaves its key out, while absent members and jobs
    // still get their keys. The head file is written even without a hash and then holds cached_at
    // alone.
    const struct {
        QString path;
        Keys keys;
    } cases[] = {
        {f.organizationsPath(), {"organizations", "cached_at"}},
        {f.organizationFolder(q("w1")) + q("/full.json"), {"organization", "scenes", "members", "cached_at"}},
        {f.sceneFolder(q("s1")) + q("/full.json"),
         {"scene", "members", "assets", "jobs", "state_hash", "cached_at"}},
        {f.sceneFolder(q("s1")) + q("/head.json"), {"state_hash", "cached_at"}},
        {f.sceneFolder(q("s2")) + q("/full.json"), {"scene", "members", "assets", "jobs", "cached_at"}},
        {f.sceneFolder(q("s2")) + q("/head.json"), {"cached_at"}},
        {f.sceneFolder(q("s1")) + q("/enriched.json"), {"assets", "cached_at"}},
        {f.sceneFolder(q("s1")) + q("/agents.json"),
         {"agents", "default_agent_id", "recommended", "cached_at"}},
        {f.sceneFolder(q("s2")) + q("/agents.json"), {"agents", "cached_at"}},
        {f.conversationPath(q("c1")), {"conversation", "cached_at"}},
        {f.iconsPath(), {"organization_icons", "scene_icons", "tint_colors", "cached_at"}},
        {iconsWithout, {"tint_colors", "cached_at"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QByteArray bytes = readFile(c.path);
        // readFile has to give something before parsing, or the parser would throw on the empty
        // text and end the whole test instead of naming the path.
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(topKeys(bytes), c.keys);
        // Indented JSON would span several lines. The search for icon_name after the loop also
        // depends on the compact form, as it allows no space after the colon.
        EXPECT_FALSE(bytes.contains('\n'));
        const auto json = boost::json::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        EXPECT_EQ(json.at("cached_at"), boost::json::value(800000000.5));
    }
    // Nested records are converted too.
    EXPECT_TRUE(readFile(f.sceneFolder(q("s1")) + q("/full.json")).contains("\"icon_name\":\"cube\""));
}

// A scene folder whose agents file is written by hand with `body` (cached_at is filled in).
class CacheFileReadingTest : public CacheTest {
  protected:
    // Built from the scene id s1 that the tests pass to loadAgents, so the handwritten file lies
    // exactly where the loader looks for it.
    QString agentsPath() { return folder().sceneFolder(q("s1")) + q("/agents.json"); }
};

TEST_F(CacheFileReadingTest, CachedAtFormsAndKeySpellings) {
    // The clock stands ten seconds after the number 799999990 in the rows, and the two ISO texts
    // are derived from it: 10 seconds back without a fraction, 10.5 seconds back with one.
    clock.setNow(model::TKDate::fromReference(800000000));
    const QString iso = model::formatISO8601(clock.now().addingSeconds(-10), false);
    const QString isoFraction = model::formatISO8601(clock.now().addingSeconds(-10.5), true);
    // These five members are enough for an agent to load, as the check of the agent count at the
    // end shows.
    const QString agentJSON = q(R"({"id":"a1","agent_id":"h1","display_name":"A","icon":"i","color":"c"})");
    // The rows split into what a reader tolerates and what makes the file a miss. Unknown keys, a
    // missing recommended list and cachedAt for cached_at are tolerated. Both agents and a
    // readable cached_at are required, so valid agents without a date are not used.
    const struct {
        const char* name;
        QString body;
        bool usable;
    } cases[] = {
        {"number", q(R"({"agents":[],"cached_at":799999990})"), true},
        {"ISO text", q(R"({"agents":[],"cached_at":"%1"})").arg(iso), true},
        {"ISO text with fraction", q(R"({"agents":[],"cached_at":"%1"})").arg(isoFraction), true},
        {"key without underscores", q(R"({"agents":[],"cachedAt":799999990})"), true},
        {"extra keys at every level",
         q(R"({"agents":[{"id":"a1","agent_id":"h1","display_name":"A","icon":"i","color":"c","future":1}],)"
           R"("recommended":[{"role":"r","label":"l","agent_id":"h1","x":[]}],"later":{"a":1},"cached_at":799999990})"),
         true},
        {"recommended missing", q(R"({"agents":[%1],"cached_at":799999990})").arg(agentJSON), true},
        {"date in another form", q(R"({"agents":[],"cached_at":"2026-05-01 10:00:00"})"), false},
        {"date of the wrong kind", q(R"({"agents":[],"cached_at":true})"), false},
        {"cached_at missing", q(R"({"agents":[]})"), false},
        {"agents missing", q(R"({"cached_at":799999990})"), false},
        {"agents of the wrong kind", q(R"({"agents":{},"cached_at":799999990})"), false},
        {"not JSON", q(R"({"agents":[],"cached_at":)"), false},
        {"empty file", QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites the file of the previous row, so the rows do not depend on each other.
        writeFile(agentsPath(), c.body.toUtf8());
        const auto loaded = folder().loadAgents(q("s1"));
        EXPECT_EQ(loaded.has_value(), c.usable);
        // An unusable file is left in place.
        EXPECT_TRUE(QFile::exists(agentsPath()));
    }
    // An unusable file is a quiet miss: after all rows there is no log entry of any level, not
    // even for text that is not JSON.
    EXPECT_TRUE(log->entries().empty());

    // The loop only asked whether a file is usable; this load looks at the content. A missing
    // recommended list arrives as an empty list, a missing default agent as nullopt, so callers
    // meet two different forms of absence.
    writeFile(agentsPath(), q(R"({"agents":[%1],"cached_at":799999990})").arg(agentJSON).toUtf8());
    const auto withoutRecommended = folder().loadAgents(q("s1"));
    ASSERT_TRUE(withoutRecommended);
    EXPECT_EQ(withoutRecommended->agents.size(), 1u);
    EXPECT_TRUE(withoutRecommended->recommended.empty());
    EXPECT_EQ(withoutRecommended->defaultAgentId, std::nullopt);
}

TEST_F(CacheFileReadingTest, IconFileNeedsOnlyItsTints) {
    const auto f = folder();
    // The tint list must be there, while the groups may be absent or null. Whatever is present
    // must be complete: a tint without a name or a group without icons makes the whole file a
    // miss, even if the tint list itself is fine.
    const struct {
        const char* body;
        bool usable;
    } cases[] = {
        {R"({"tint_colors":[],"cached_at":1})", true},
        {R"({"tintColors":[{"hex":"#fff","name":"White"}],"scene_icons":null,"cached_at":1})", true},
        {R"({"organization_icons":[{"name":"A","icons":["x"]}],"cached_at":1})", false},
        {R"({"tint_colors":[{"hex":"#fff"}],"cached_at":1})", false},
        {R"({"tint_colors":[],"organization_icons":[{"name":"A"}],"cached_at":1})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        writeFile(f.iconsPath(), c.body);
        const auto icons = f.loadIcons();
        // Stops at the first row with the wrong outcome, since the checks below depend on it. Both
        // usable rows have no groups, so a null group must load just like an absent one.
        ASSERT_EQ(icons.has_value(), c.usable);
        if (icons) {
            EXPECT_EQ(icons->organizationIcons, std::nullopt);
            EXPECT_EQ(icons->sceneIcons, std::nullopt);
        }
    }
}

// Pins down the order in which cachedHead consults the two files of a scene.
TEST_F(CacheFileReadingTest, StateHeadFileDecidesAlone) {
    const auto f = folder();
    const QString dir = f.sceneFolder(q("s1"));
    // This writes the hash to both the head file and the full file. From here on the test replaces
    // the head file alone, so an answer of from-full can only have come from the full file.
    f.saveSceneFull(scene("s1"), std::nullopt, {asset("c1")}, std::nullopt, q("from-full"));

    // A head file without a hash gives none, whatever the full file says.
    writeFile(dir + q("/head.json"), R"({"cached_at":1})");
    // A readable head file without a hash is an answer in itself. Falling back here would bring
    // back the hash of the full file.
    EXPECT_EQ(f.cachedHead(q("s1")), std::nullopt);

    // An unusable head file falls back to the full file.
    writeFile(dir + q("/head.json"), R"({"state_hash":"h"})");
    // The head file does hold a hash, but without cached_at it is unusable as a whole, so h must
    // not be returned.
    EXPECT_EQ(f.cachedHead(q("s1")), q("from-full"));

    // The date is ISO text here, so the head file accepts the same forms of cached_at as the
    // agents file.
    writeFile(dir + q("/head.json"), R"({"state_hash":"from-head","cached_at":"2025-01-01T00:00:00Z"})");
    EXPECT_EQ(f.cachedHead(q("s1")), q("from-head"));
}
