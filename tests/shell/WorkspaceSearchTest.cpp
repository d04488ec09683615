// The workspace search against the fake server on the manual clock, and its results as the list
// shows them: groups by nearness, dropped cells, detail lines, opening a hit and the keyboard.

#include "SidebarFixture.h"

#include "shell/search/SearchResultsModel.h"
#include "shell/search/WorkspaceSearch.h"

#include <QSignalSpy>

namespace tarvik::shell::testing {
namespace {

using namespace Qt::Literals::StringLiterals;
using Kind = model::WorkspaceSearchResult::Kind;

// A hit as the server sends it. An id that isn't given is left out rather than sent as null, and
// with neither id there is no "navigate" object at all, which is how a hit with no target looks.
boost::json::object hitJSON(const char* id, const char* kind, const char* title, const char* world = nullptr,
                            const char* scene = nullptr) {
    boost::json::object hit{{"id", id}, {"kind", kind}, {"title", title}};
    if (world || scene) {
        boost::json::object navigate;
        if (world)
            navigate["world_id"] = world;
        if (scene)
            navigate["scene_id"] = scene;
        hit["navigate"] = std::move(navigate);
    }
    return hit;
}

class SearchTest : public SidebarTest {
  protected:
    std::unique_ptr<WorkspaceSearch> search;

    // The scenes must be in the store before the reader and the search are built on it. Their
    // titles fix the order the tests expect for "road": "Roadmap" (7 letters), "Roadside" (8),
    // "Road trip" (9), so s1, s3, s2.
    void SetUp() override {
        SidebarTest::SetUp();
        start();
        // Scenes "Roadmap" and "Road trip" in w1, "Roadside" in w2.
        hold({worldNamed("w1", "Studio"), worldNamed("w2", "Garage")},
             {sceneUnder("s1", "Roadmap", "w1", "w1"), sceneUnder("s2", "Road trip", "w1", "w1"),
              sceneUnder("s3", "Roadside", "w2", "w2")});
        reader = std::make_unique<store::StoreReader>(*store);
        search = std::make_unique<WorkspaceSearch>(*reader, clock, serverSearch());
    }
    void TearDown() override {
        // Nothing may stay paused on the manual clock.
        search->cancel();
        clock.advance(std::chrono::seconds(1));
        // Waits until each request the server received has been answered, so that no answer
        // arrives at a search that is gone. The search is then dropped before the base class takes
        // down what it was built on.
        EXPECT_TRUE(waitUntil(
            [&] { return static_cast<int>(server.requestsTo("GET", q("/api/search")).size()) == answered; }));
        search.reset();
        SidebarTest::TearDown();
    }

    QStringList hitIds() const {
        QStringList out;
        for (const auto& hit : search->results()) {
            out.append(hit.id);
        }
        return out;
    }
};

TEST_F(SearchTest, BlankQueriesClearWithoutAskingTheServer) {
    server.route("GET", q("/api/search"),
                 [](const Request&) { return Response::json(boost::json::array{}); });
    // A real search first, so that the blank ones have results, a ranking world and a token to
    // clear or keep.
    search->setQuery(u"road"_s, u"w1"_s, std::nullopt);
    clock.advance(WorkspaceSearch::pause);
    ASSERT_TRUE(waitUntil([&] { return answered == 1; }));
    const qint64 token = search->queryToken();
    // The server sent an empty list, so these are the local hits.
    ASSERT_FALSE(search->results().empty());

    for (const QString& blank : {u""_s, u"   "_s, u"\n\t "_s}) {
        // The world and scene differ from the first search's, which shows that a blank query
        // doesn't take them over.
        search->setQuery(blank, u"w2"_s, u"s3"_s);
        EXPECT_TRUE(search->results().empty());
        EXPECT_FALSE(search->serverFailed());
        EXPECT_EQ(search->rankingWorldId(), u"w1"_s); // kept from the last real search
        EXPECT_EQ(search->rankingSceneId(), std::nullopt);
    }
    // Longer than the pause, so a request started by a blank query would have gone out by now and
    // raised the token.
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(search->queryToken(), token);
    EXPECT_EQ(server.requestsTo("GET", q("/api/search")).size(), 1);
}

TEST_F(SearchTest, FastTypingSendsOneRequestForTheFullText) {
    server.route("GET", q("/api/search"),
                 [](const Request&) { return Response::json(boost::json::array{}); });
    // Each key restarts the pause. The keys come 100 ms apart, so neither "r" nor "ro" lasts long
    // enough to be sent; the second advance below brings "roa" to 200 ms and its request goes out.
    // A pause of 100 ms or less would break this test.
    for (const QString& typed : {u"r"_s, u"ro"_s, u"roa"_s}) {
        search->setQuery(typed, u"w1"_s, std::nullopt);
        clock.advance(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(hitIds(), (QStringList{u"s1"_s, u"s3"_s, u"s2"_s})); // local hits at once, shorter titles first
    clock.advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(waitUntil([&] { return answered == 1; }));
    const auto requests = server.requestsTo("GET", q("/api/search"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].queryValue(q("q")), q("roa"));
    EXPECT_FALSE(requests[0].queryValue(q("world"))); // every world is searched
    // The token counts requests, not keystrokes: three queries were set and one was sent.
    EXPECT_EQ(search->queryToken(), 1);
}

TEST_F(SearchTest, ServerHitsFollowTheLocalOnesOnce) {
    // One of the three, s2, is also a local hit under another title. Three local hits and three
    // from the server, less the shared one, make the five awaited below.
    server.route("GET", q("/api/search"), [](const Request&) {
        return Response::json(boost::json::array{hitJSON("s2", "scene", "Road trip (server)", "w1", "s2"),
                                                 hitJSON("m1", "message", "Road notes", "w2", "s3"),
                                                 hitJSON("j9", "job", "Road check", "w1", "s1")});
    });
    QSignalSpy changed(search.get(), &WorkspaceSearch::resultsChanged);
    // The spaces around the text don't count: the hits are those for "road".
    search->setQuery(u"  road "_s, u"w1"_s, std::nullopt);
    clock.advance(WorkspaceSearch::pause);
    ASSERT_TRUE(waitUntil([&] { return search->results().size() == 5; }));
    // Local hits keep their places, and the server's new ones follow in the server's order.
    EXPECT_EQ(hitIds(), (QStringList{u"s1"_s, u"s3"_s, u"s2"_s, u"m1"_s, u"j9"_s}));
    EXPECT_EQ(search->results()[2].title, u"Road trip"_s); // the local hit's content
    // One signal for the local hits and one for the merged list.
    EXPECT_EQ(changed.size(), 2);

    // The same hits again notify nobody.
    search->setQuery(u"road"_s, u"w1"_s, std::nullopt);
    EXPECT_EQ(changed.size(), 3); // the local phase replaces the merged list
    clock.advance(WorkspaceSearch::pause);
    EXPECT_TRUE(waitUntil([&] { return changed.size() == 4; }));
    search->setQuery(u"road"_s, u"w1"_s, std::nullopt);
    search->setQuery(u"road"_s, u"w1"_s, std::nullopt);
    // The first of the two calls takes the merged five back to the three local hits, which is a
    // change; the second finds the same three and stays silent.
    EXPECT_EQ(changed.size(), 5);
}

TEST_F(SearchTest, AServerFailureKeepsTheLocalHitsAndLogsOneLine) {
    server.route("GET", q("/api/search"), [](const Request&) { return Response::error(503, q("busy")); });
    search->setQuery(u"road"_s, u"w1"_s, std::nullopt);
    clock.advance(WorkspaceSearch::pause);
    ASSERT_TRUE(waitUntil([&] { return search->serverFailed(); }));
    // The failed request takes nothing away: the local hits stay in their order.
    EXPECT_EQ(hitIds(), (QStringList{u"s1"_s, u"s3"_s, u"s2"_s}));
    const auto lines = log->matching(q("Workspace search backfill failed: "));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, model::LogLevel::error);
    EXPECT_EQ(lines[0].source, q("WorkspaceSearchResults"));

    // The next search clears the flag before its pause.
    search->setQuery(u"roadm"_s, u"w1"_s, std::nullopt);
    EXPECT_FALSE(search->serverFailed());
}

TEST_F(SearchTest, AnswersToOlderRequestsChangeNothing) {
    // Holds the answer to "road" inside the server until the test lets it go, which fixes the
    // order of the two answers without relying on timing.
    auto gate = server.gate();
    server.route("GET", q("/api/search"), [gate](const Request& r) {
        if (r.queryValue(q("q")) == q("road")) {
            gate->wait(); // the older request answers last
            return Response::json(boost::json::array{hitJSON("late", "scene", "Road (late)", "w1", "s9")});
        }
        return Response::json(boost::json::array{hitJSON("new", "scene", "Roadmap 2", "w1", "s8")});
    });
    search->setQuery(u"road"_s, u"w1"_s, std::nullopt);
    clock.advance(WorkspaceSearch::pause);
    // Makes sure that the older request has reached the server before the newer one is typed;
    // otherwise "road" might never be sent and nothing would be tested.
    ASSERT_TRUE(gate->waitForWaiters(1));
    search->setQuery(u"roadm"_s, u"w1"_s, std::nullopt);
    clock.advance(WorkspaceSearch::pause);
    ASSERT_TRUE(waitUntil([&] { return hitIds().contains(u"new"_s); }));
    gate->open();
    // Only once both answers are in does the missing "late" hit prove anything.
    EXPECT_TRUE(waitUntil([&] { return answered == 2; }));
    // "roadm" matches just "Roadmap" locally, and the newer answer adds its one hit.
    EXPECT_EQ(hitIds(), (QStringList{u"s1"_s, u"new"_s}));
    EXPECT_FALSE(search->serverFailed());
    EXPECT_EQ(search->queryToken(), 2);
}

// --- the results list -----------------------------------------------------------------------------

model::WorkspaceSearchResult hit(const char* id, Kind kind, std::optional<QString> world,
                                 std::optional<QString> scene) {
    // Like hitJSON, but builds the parsed result directly. Without a world or scene, navigate
    // stays unset; otherwise its parameter starts empty and a test may fill it in.
    model::WorkspaceSearchResult r;
    r.id = q(id);
    r.kind = kind;
    r.title = q("Hit ") + q(id);
    if (world || scene) {
        r.navigate = model::WorkspaceSearchResult::Navigate{std::move(world), std::move(scene), std::nullopt};
    }
    return r;
}

TEST(SearchRowTexts, DetailLineJoinsThePresentParts) {
    // "Today" and "Yesterday" are relative to this fixed moment, so the expected texts don't
    // depend on the day the test runs.
    const model::TKDate now = model::parseISO8601Flexible(u"2026-03-10T12:00:00Z").value();
    struct Case {
        const char* name;
        std::optional<QString> subtitle;
        std::optional<QString> createdAt;
        std::optional<QString> worldName;
        std::optional<QString> worldId;
        // The world the user is in, which decides whether the hit's world is named.
        std::optional<QString> current;
        QString detail;
    };
    // The parts are the subtitle, the day and the world's name, joined by dots; a missing or empty
    // part leaves no dot behind. The name appears only when the hit's world id differs from the
    // current one. Two missing ids count as equal and hide "Studio", while a missing id against
    // "w1" differs and shows it.
    const Case cases[] = {
        {"nothing", {}, {}, {}, {}, {}, u""_s},
        {"empty subtitle", u""_s, {}, {}, {}, {}, u""_s},
        {"job elsewhere", u"done"_s, u"2026-03-10T09:00:00Z"_s, u"Garage"_s, u"w2"_s, u"w1"_s,
         u"done · Today · Garage"_s},
        {"same world hides its name", u"active"_s, u"2026-03-09T09:00:00Z"_s, u"Studio"_s, u"w1"_s, u"w1"_s,
         u"active · Yesterday"_s},
        {"no world id, no current world", {}, {}, u"Studio"_s, {}, {}, u""_s},
        {"no world id, a current world", {}, {}, u"Studio"_s, {}, u"w1"_s, u"Studio"_s},
        {"empty world name", u"World"_s, {}, u""_s, u"w2"_s, u"w1"_s, u"World"_s},
    };
    for (const Case& c : cases) {
        // The scene is always given, so navigate is set even where the world id is missing.
        auto r = hit("x", Kind::job, c.worldId, u"s"_s);
        r.subtitle = c.subtitle;
        r.createdAt = c.createdAt;
        r.worldName = c.worldName;
        EXPECT_EQ(SearchRowTexts::detailLine(r, c.current, now), c.detail) << c.name;
    }
}

TEST(SearchRowTexts, TilesFollowTheHitOrItsKind) {
    // With no tint or icon of its own, the hit gets the colour and symbol of its kind.
    auto r = hit("x", Kind::asset, {}, {});
    EXPECT_EQ(SearchRowTexts::tileHex(r), u"60a5fa"_s);
    EXPECT_EQ(SearchRowTexts::symbol(r), u"circle.grid.2x2"_s);
    r.kind = Kind::unknown;
    EXPECT_EQ(SearchRowTexts::tileHex(r), u"6B6B6B"_s);
    EXPECT_EQ(SearchRowTexts::symbol(r), u"questionmark.circle"_s);
    // The hit's own values win, even for an unknown kind.
    r.tint = u"ff0000"_s;
    r.iconName = u"star"_s;
    EXPECT_EQ(SearchRowTexts::tileHex(r), u"ff0000"_s);
    EXPECT_EQ(SearchRowTexts::symbol(r), u"star"_s);
}

TEST_F(SearchTest, ResultsAreGroupedByNearnessAndCellsThatCannotOpenAreDropped) {
    // The first two can't be opened: c-world names the world itself as its scene, and c-none names
    // no scene. c-unknown stays although the store holds neither its world nor its scene. Three
    // local scenes and four cells, less two, make five rows.
    server.route("GET", q("/api/search"), [](const Request&) {
        return Response::json(
            boost::json::array{hitJSON("c-world", "asset", "Road cell on the world", "w1", "w1"),
                               hitJSON("c-none", "asset", "Road cell nowhere", "w1"),
                               hitJSON("c-unknown", "asset", "Road cell far away", "w9", "s-unknown"),
                               hitJSON("c-here", "asset", "Road cell here", "w1", "s1")});
    });
    SearchResultsModel results(*search, *store, nav.navigation, clock);
    // Checks the model's signals and indexes on each change, and aborts the test at the first
    // inconsistency.
    QAbstractItemModelTester tester(&results, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(results.emptyTitle(), u"No matches"_s);
    EXPECT_EQ(results.emptyMessage(), u"Try a different query."_s);

    search->setQuery(u"road"_s, u"w1"_s, std::nullopt);
    clock.advance(WorkspaceSearch::pause);
    ASSERT_TRUE(waitUntil([&] { return results.count() == 5; }));
    QStringList got;
    // Nearness comes before the search's own order: s3 is the second local hit but falls behind
    // c-here, because it lies in another world. Within a group the search's order is kept.
    for (const auto& row : results.rows()) {
        got.append(row.hit.id + u'@' + row.section);
    }
    EXPECT_EQ(got, (QStringList{u"s1@In Studio"_s, u"s2@In Studio"_s, u"c-here@In Studio"_s,
                                u"s3@Other worlds"_s, u"c-unknown@Other worlds"_s}));
    // A search with no world keeps every hit elsewhere.
    search->setQuery(u"road"_s, std::nullopt, std::nullopt);
    clock.advance(WorkspaceSearch::pause);
    // The count is five as before, so the section has to be part of the condition to tell the new
    // rows from the old.
    EXPECT_TRUE(
        waitUntil([&] { return results.count() == 5 && results.rows()[0].section == u"Other worlds"_s; }));
}

TEST_F(SearchTest, NoHitsAfterAServerFailureSaysSearchIsUnavailable) {
    server.route("GET", q("/api/search"), [](const Request&) { return Response::error(500, q("down")); });
    SearchResultsModel results(*search, *store, nav.navigation, clock);
    // No scene held here matches this text, so the list stays empty, and it is the failed request
    // that changes the title from "No matches".
    search->setQuery(u"zebra"_s, u"w1"_s, std::nullopt);
    clock.advance(WorkspaceSearch::pause);
    ASSERT_TRUE(waitUntil([&] { return search->serverFailed(); }));
    EXPECT_EQ(results.count(), 0);
    EXPECT_EQ(results.emptyTitle(), u"Search unavailable"_s);
    EXPECT_EQ(results.emptyMessage(), u"Showing local results only — check your connection."_s);
}

TEST_F(SearchTest, OpeningAHitAsksTheCoordinatorForItsPlace) {
    SearchResultsModel results(*search, *store, nav.navigation, clock);
    using Route = model::AppRoute;
    struct Case {
        const char* name;
        model::WorkspaceSearchResult hit;
        std::optional<std::vector<Route>> routes; // none: no navigation
        std::optional<QString> asset;
    };
    // Takes the hit by value and changes the copy. The hit must have a world or scene, since
    // navigate is used without a test.
    auto withParam = [](model::WorkspaceSearchResult r, const char* name, const char* value) {
        r.navigate->param = model::WorkspaceSearchResult::Navigate::Param{q(name), q(value)};
        return r;
    };
    // The path starts with the hit's world, then its scene, then the job: a job hit's own id, or
    // the one a message names under "job". A scene or message hit with only a world opens that
    // world, but a job without a scene opens nothing, as does any hit here without a world. An
    // asset opens its scene and leaves an id to be picked up there: the parameter's value,
    // whatever its name, or else its own id.
    const std::vector<Case> cases = {
        {"scene",
         hit("s1", Kind::scene, u"w1"_s, u"s1"_s),
         std::vector<Route>{Route::sceneList(u"w1"_s), Route::sceneDetail(u"s1"_s)},
         {}},
        {"world", hit("w2", Kind::scene, u"w2"_s, {}), std::vector<Route>{Route::sceneList(u"w2"_s)}, {}},
        {"unknown in a scene",
         hit("u", Kind::unknown, u"w1"_s, u"s2"_s),
         std::vector<Route>{Route::sceneList(u"w1"_s), Route::sceneDetail(u"s2"_s)},
         {}},
        {"job",
         hit("j1", Kind::job, u"w1"_s, u"s1"_s),
         std::vector<Route>{Route::sceneList(u"w1"_s), Route::sceneDetail(u"s1"_s),
                            Route::jobDetail(u"s1"_s, u"j1"_s)},
         {}},
        {"job without a scene", hit("j2", Kind::job, u"w1"_s, {}), {}, {}},
        {"message naming a job",
         withParam(hit("m1", Kind::message, u"w1"_s, u"s1"_s), "job", "j7"),
         std::vector<Route>{Route::sceneList(u"w1"_s), Route::sceneDetail(u"s1"_s),
                            Route::jobDetail(u"s1"_s, u"j7"_s)},
         {}},
        {"message naming something else",
         withParam(hit("m2", Kind::message, u"w1"_s, u"s1"_s), "asset", "c1"),
         std::vector<Route>{Route::sceneList(u"w1"_s), Route::sceneDetail(u"s1"_s)},
         {}},
        {"message in a world",
         hit("m3", Kind::message, u"w2"_s, {}),
         std::vector<Route>{Route::sceneList(u"w2"_s)},
         {}},
        {"asset with its parameter", withParam(hit("c1", Kind::asset, u"w1"_s, u"s1"_s), "other", "c-real"),
         std::vector<Route>{Route::sceneList(u"w1"_s), Route::sceneDetail(u"s1"_s)}, u"c-real"_s},
        {"asset by its own id", hit("c2", Kind::asset, u"w1"_s, u"s1"_s),
         std::vector<Route>{Route::sceneList(u"w1"_s), Route::sceneDetail(u"s1"_s)}, u"c2"_s},
        {"no world", hit("s9", Kind::scene, {}, u"s1"_s), {}, {}},
        {"no target", hit("s8", Kind::scene, {}, {}), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The coordinator is shared by the cases; without this, one that opens nothing would still
        // show the routes of the case before it.
        nav.navigation.setPendingRoutes(std::nullopt);
        nav.navigation.setPendingAssetId(std::nullopt);
        // The hit is passed in directly, so no search has to run and the list may be empty.
        results.activate(c.hit);
        EXPECT_EQ(nav.navigation.pendingRoutes(), c.routes);
        EXPECT_EQ(nav.navigation.pendingAssetId(), c.asset);
    }
}

TEST_F(SearchTest, TheKeyboardMovesThroughTheHitsAndOpensTheOneReached) {
    server.route("GET", q("/api/search"),
                 [](const Request&) { return Response::json(boost::json::array{}); });
    SearchResultsModel results(*search, *store, nav.navigation, clock);
    results.moveCurrent(1); // no rows: nothing to reach
    EXPECT_EQ(results.currentRow(), -1);
    search->setQuery(u"road"_s, u"w1"_s, std::nullopt);
    // The clock hasn't moved, so these are the local hits, which are there as soon as the query is
    // set.
    ASSERT_EQ(results.count(), 3);

    results.activateCurrent(); // nothing reached yet
    EXPECT_EQ(nav.navigation.pendingRoutes(), std::nullopt);
    struct Step {
        int move;
        int row;
    };
    // Moving down stops at the last row, 2. Moving up from row 0 leaves the list at -1 and stays
    // there, and the next step down reaches row 0 again. The steps end on row 1.
    for (const Step& step : {Step{1, 0}, Step{1, 1}, Step{1, 2}, Step{1, 2}, Step{-1, 1}, Step{-1, 0},
                             Step{-1, -1}, Step{-1, -1}, Step{1, 0}, Step{1, 1}}) {
        results.moveCurrent(step.move);
        EXPECT_EQ(results.currentRow(), step.row);
    }
    results.activateCurrent();
    ASSERT_TRUE(nav.navigation.pendingRoutes());
    // Row 1 is s2, not s3, though s3 is the better match: the rows are grouped by nearness, and s2
    // is in the current world.
    EXPECT_EQ(nav.navigation.pendingRoutes()->back(), model::AppRoute::sceneDetail(u"s2"_s));

    // New hits start the keyboard over.
    search->setQuery(u"roadm"_s, u"w1"_s, std::nullopt);
    EXPECT_EQ(results.currentRow(), -1);
}

} // namespace
} // namespace tarvik::shell::testing
