// The page's grid sections: what each kind of section is given, and the gestures of a section
// reaching the server and the store through the page.
#include "ScenePageFixture.h"

#include "scene/grid/AssetGridSectionModel.h"

#include <QAbstractItemModelTester>

#include <boost/json.hpp>

namespace tarvik::scene::testing {
namespace {

using grid::AssetGridSectionModel;
using tarvik::testing::Request;
using tarvik::testing::Response;

// The group decides the section a cell lands in: "Scenes", "Jobs" and "Accounts" lead to the
// sections keyed "scenes", "jobs" and "accounts", and a cell without a group goes to "cells".
model::Asset grouped(const char* id, const char* group) {
    auto c = cell(q(id));
    c.group = q(group);
    return c;
}

// The job id is on the tile twice. A pulse is reported under the tile's own id, so "j1" gives
// "ast_schedule_j1", while a pause or resume goes to the server under externalId, plain "j1". An
// enabled of false is a paused schedule.
model::Asset scheduleTile(const char* jobId, bool enabled) {
    auto tile = cell(u"ast_schedule_"_s + q(jobId), u"Daily digest"_s);
    tile.type = u"tarvik/schedule"_s;
    tile.group = u"Jobs"_s;
    tile.externalId = q(jobId);
    tile.fields = model::AnyCodableMap{{u"enabled"_s, model::AnyCodable(enabled)}};
    return tile;
}

// A section that is gone gives an empty list, so a wait can keep calling this while sections come
// and go.
QStringList idsIn(const AssetGridSectionModel* section) {
    return section ? idsOf(section->assets()) : QStringList{};
}

class ScenePageSections : public ScenePageTest {
  protected:
    // The cells go into the store before the page exists, so the page starts with them. A failed
    // assertion returns from this helper alone; the test body still runs on.
    void open(std::vector<model::Asset> cells) {
        hold("s1", std::move(cells));
        makePage(u"s1"_s).appear();
        ASSERT_TRUE(settle([&] { return !page->isLoading(); }));
    }
    // Looks the model up afresh on each call and gives null when no section has the key.
    AssetGridSectionModel* section(const char* key) const { return page->sections()->sectionModel(q(key)); }
};

// Anchors and select mode reach the sections whose cells the composer can refer to; schedule tiles
// pulse only among the jobs.
TEST_F(ScenePageSections, EachKindOfSectionTakesWhatItShows) {
    // Five cells make four sections, since "run" and the schedule tile share the jobs.
    open({grouped("child", "Scenes"), grouped("run", "Jobs"), scheduleTile("j1", true), cell(u"plain"_s),
          grouped("acct", "Accounts")});
    QAbstractItemModelTester tester(page->sections());
    // One anchor goes to a plain cell and one to an account cell, so both sections expected to
    // show a label have something to label.
    page->annotate(u"plain"_s);
    page->annotate(u"acct"_s);
    page->toggleSelectMode();

    struct Expect {
        const char* key;
        QString title;
        AssetGridSectionModel::LoadingStyle style;
        QStringList cells;
        bool selectMode;
        bool labelled; // shows the select-mode badge of its anchored cell
    };
    // Scenes and jobs stay out of select mode although the page as a whole is in it. The jobs are
    // also the one section with an empty title and a loading style of their own.
    const Expect expected[] = {
        {"scenes", u"Scenes"_s, AssetGridSectionModel::Widgets, {u"child"_s}, false, false},
        {"jobs", QString(), AssetGridSectionModel::Jobs, {u"run"_s, u"ast_schedule_j1"_s}, false, false},
        {"cells", u"Cells"_s, AssetGridSectionModel::Widgets, {u"plain"_s}, true, true},
        {"accounts", u"Accounts"_s, AssetGridSectionModel::Widgets, {u"acct"_s}, true, true},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.key);
        const auto* s = section(e.key);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->sceneId(), u"s1"_s);
        EXPECT_EQ(s->sectionTitle(), e.title);
        EXPECT_EQ(s->loadingStyle(), e.style);
        // Both sides are sorted, so this compares which cells a section has and leaves their order
        // open.
        EXPECT_EQ(sortedIds(s->assets()), [&] {
            auto ids = e.cells;
            ids.sort();
            return ids;
        }());
        EXPECT_EQ(s->isSelectMode(), e.selectMode);
        EXPECT_EQ(!s->annotationLabels().isEmpty(), e.labelled);
    }

    // A new run of the schedule makes its tile pulse, in the jobs section only.
    auto run = [](const char* id) {
        model::Job j;
        j.id = q(id);
        j.title = q(id);
        j.sceneId = u"s1"_s;
        // Ties the run to its schedule: a job whose parent is "j1" makes the tile
        // "ast_schedule_j1" pulse.
        j.parentJobId = u"j1"_s;
        // Both runs get the same dates, so "fresh" cannot count as new by being later, just by not
        // having been seen.
        j.createdAt = j.updatedAt = model::TKDate::fromReference(700000000);
        return j;
    };
    store->upsertJob(run("seen")); // the first jobs the page sees are known ones
    store->upsertJob(run("fresh"));
    // Read without a wait: the pulse has to be in place when upsertJob returns.
    EXPECT_EQ(section("jobs")->pulsingScheduleAssetIds(), QStringList{u"ast_schedule_j1"_s});
    EXPECT_EQ(section("cells")->pulsingScheduleAssetIds(), QStringList{});
}

// Compares model addresses, not just contents: code that holds a section's model must be able to
// go on using it while cells change around it. The page follows hold() at once, so nothing here
// waits.
TEST_F(ScenePageSections, ASectionKeepsItsModelWhileItStaysAndGoesWithItsLastCell) {
    open({cell(u"a"_s), grouped("acct", "Accounts")});
    auto* cells = section("cells");
    ASSERT_TRUE(cells);
    hold("s1", {cell(u"a"_s), cell(u"b"_s), grouped("acct", "Accounts")});
    EXPECT_EQ(section("cells"), cells);
    EXPECT_EQ(sortedIds(cells->assets()), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(cells->grid()->rowCount(), 2);

    // Leaves out the one account cell, which takes its section away and must not touch the model
    // of the other.
    hold("s1", {cell(u"a"_s), cell(u"b"_s)});
    EXPECT_FALSE(section("accounts"));
    const auto rows = page->sections()->rows();
    ASSERT_EQ(rows.size(), 1u);
    // The role has to hand out the same object as the lookup by key.
    EXPECT_EQ(page->sections()
                  ->data(page->sections()->index(0), SceneSectionsModel::SectionRole)
                  .value<AssetGridSectionModel*>(),
              cells);
}

TEST_F(ScenePageSections, RemovingFromASectionTakesTheCellOutOfTheStore) {
    server.respond("DELETE", u"/api/scenes/:id/assets/:asset"_s, Response::json({{"ok", true}}));
    open({cell(u"a"_s), cell(u"b"_s)});
    section("cells")->remove(u"a"_s);
    ASSERT_TRUE(settle([&] { return idsIn(section("cells")) == QStringList{u"b"_s}; }));
    // The store is checked apart from the section, which could drop the cell while the store still
    // held it.
    EXPECT_EQ(sortedIds(store->assets(u"s1"_s)), QStringList{u"b"_s});
    const auto sent = server.requestsTo("DELETE", u"/api/scenes/:id/assets/:asset"_s);
    // A second DELETE for the one gesture would fail here, and sent[0] needs the entry to exist.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].param(u"asset"_s), u"a"_s);
}

// The tiles' renderers take the switches of the world that is open, also while the page shows a
// scene of another one, and follow a change of the open world.
TEST_F(ScenePageSections, TheSectionsTakeTheOpenWorldsFlags) {
    auto world = [](const char* id, bool moduleList) {
        auto w = store::testing::scene(id, id);
        w.featureFlags.flags = {{u"panewrightListRenderer"_s, moduleList}};
        return w;
    };
    open({cell(u"a"_s)}); // a scene of w1
    // Tells three states apart: an invalid QVariant when the flags or this flag are missing, and a
    // valid true or false. A missing flag therefore does not pass for false.
    const auto flagOf = [&] {
        const QVariant flags = section("cells")->worldFlags();
        return flags.isValid() ? flags.toMap().value(u"panewrightListRenderer"_s) : QVariant();
    };
    EXPECT_FALSE(flagOf().isValid()) << "flags with no world open";
    store->setCurrentOrganization(world("w2", true));
    EXPECT_EQ(flagOf(), QVariant(true));
    // Going from true to false shows that the value is replaced, not kept from the first world
    // opened.
    store->setCurrentOrganization(world("w3", false));
    EXPECT_EQ(flagOf(), QVariant(false));
}

TEST_F(ScenePageSections, ALayerMoveIsTheStoresAndNeedsNoReload) {
    // The move is asked for by slug, "mine", and the reply adds the id "L-mine". The test passes
    // that id nowhere else, so finding it in the store shows that the reply was taken over.
    server.route("POST", u"/api/scenes/:id/assets/:asset/layer"_s, [](const Request&) {
        return Response::json({{"layerSlug", "mine"}, {"layerId", "L-mine"}});
    });
    open({cell(u"a"_s)});
    // Counted after opening, so the page's first load does not matter below.
    const auto loadsBefore = loads.size();
    section("cells")->moveToLayer(u"a"_s, QVariant(u"mine"_s));
    ASSERT_TRUE(settle([&] {
        const auto held = store->assets(u"s1"_s);
        return !held.empty() && held[0].layerId == u"L-mine"_s;
    }));
    EXPECT_EQ(page->enrichedAssets()[0].layerSlug, u"mine"_s); // the page follows the store
    const auto sent = server.requestsTo("POST", u"/api/scenes/:id/assets/:asset/layer"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(store::testing::bodyOf(sent[0]).at("layer").as_string(), "mine");
    EXPECT_EQ(loads.size(), loadsBefore);
}

TEST_F(ScenePageSections, AMoveToAnotherSceneLeavesTheSourceAndSaysWhere) {
    server.route("POST", u"/api/scenes/:id/assets/:asset/transfer"_s, [](const Request& r) {
        return Response::json({{"asset_id", r.param(u"asset"_s).toStdString()}});
    });
    hold("s2", {});
    // Applies the target scene again with a name, because the toast says where the cell went by
    // that name.
    store->applySceneState(
        u"s2"_s,
        [&] {
            auto state = stateOf("s2", {});
            state.scene.name = u"Archive"_s;
            return state;
        }(),
        u"test"_s);
    open({cell(u"a"_s), cell(u"b"_s)});
    section("cells")->transfer(u"a"_s, u"s2"_s, false);
    // The toast marks the end of the move; the lists below are read once, without waiting.
    ASSERT_TRUE(settle([&] { return page->toast()->shown(); }));
    EXPECT_EQ(page->toast()->message(), u"Moved to Archive"_s);
    EXPECT_EQ(sortedIds(store->assets(u"s1"_s)), QStringList{u"b"_s});
    EXPECT_EQ(sortedIds(store->assets(u"s2"_s)), QStringList{u"a"_s});
    EXPECT_EQ(idsIn(section("cells")), QStringList{u"b"_s});
}

TEST_F(ScenePageSections, APausedTileAsksToResume) {
    server.respond("PATCH", u"/api/subscriptions/:id"_s, Response::json({{"ok", true}}));
    open({cell(u"a"_s), scheduleTile("j1", false)});
    auto* jobs = section("jobs");
    ASSERT_TRUE(jobs);
    jobs->toggleSchedulePause(u"ast_schedule_j1"_s);
    const auto sent = server.waitForRequest("PATCH", u"/api/subscriptions/:id"_s);
    ASSERT_TRUE(sent);
    // The path carries the job's id from externalId, not the tile's "ast_schedule_j1".
    EXPECT_EQ(sent->param(u"id"_s), u"j1"_s);
    // The value sent is the state wanted, so a tile with enabled false sends true.
    EXPECT_TRUE(store::testing::bodyOf(*sent).at("enabled").as_bool());
    EXPECT_EQ(page->toast()->message(), u"Schedule resumed"_s);
}

TEST_F(ScenePageSections, AnOpenCellRequestWaitsForTheSectionThatShowsTheCell) {
    open({cell(u"a"_s)});
    // The last value, true, comes out as autoFocus in the section's context below.
    const navigation::NavigationCoordinator::OpenCellRequest request{QUuid::createUuid(), u"late"_s, true};
    navigation->setOpenCellRequest(request);
    EXPECT_EQ(navigation->openCellRequest(), request); // no section shows it yet
    EXPECT_TRUE(section("cells")->widgetDetailContext().isNull());

    // Bringing the cell in is enough: the request is used up in the same call and its content
    // moves to the section's context.
    hold("s1", {cell(u"a"_s), cell(u"late"_s)});
    EXPECT_FALSE(navigation->openCellRequest());
    const auto context = section("cells")->widgetDetailContext().toMap();
    EXPECT_EQ(context.value(u"assetId"_s).toString(), u"late"_s);
    EXPECT_TRUE(context.value(u"autoFocus"_s).toBool());
}

// Without a scripted load the page loads through the store, against the server.
class ScenePageStoreLoad : public ScenePageTest {
  protected:
    bool scriptedLoads() const override { return false; }
};

TEST_F(ScenePageStoreLoad, OpeningLoadsTheSceneFromTheServer) {
    namespace json = boost::json;
    const json::object fetched{
        {"v", 1},
        {"kind", "snapshot"},
        {"head", "h1"},
        {"scene", store::testing::sceneJSON("s1", "Launch", "w1")},
        {"assets",
         {{"changed",
           json::array{{{"id", "a"}, {"name", "Notes"}, {"createdAt", "2025-03-04T10:20:30.123Z"}}}},
          {"removed", json::array{}}}},
        {"jobs", json::array{{{"id", "j1"},
                              {"title", "Plan"},
                              {"status", "active"},
                              {"createdAt", "2025-03-04T10:20:30.123Z"},
                              {"updatedAt", "2025-03-04T10:20:30.123Z"}}}}};
    server.respond("GET", u"/api/scenes/:id/fetch"_s, Response::json(fetched));
    // The store holds the scene without cells, so cell "a" can come only from the server's reply.
    hold("s1", {});
    auto& p = makePage(u"s1"_s);
    p.appear();
    ASSERT_TRUE(settle([&] { return !p.isLoading(); }));
    EXPECT_EQ(idsOf(p.enrichedAssets()), QStringList{u"a"_s});
    EXPECT_EQ(p.title(), u"Launch"_s);
    ASSERT_EQ(p.unscheduledJobs().size(), 1u);
    EXPECT_EQ(p.unscheduledJobs()[0].id, u"j1"_s);
    EXPECT_EQ(server.requestsTo("GET", u"/api/scenes/:id/fetch"_s).size(), 1);
}

} // namespace
} // namespace tarvik::scene::testing
