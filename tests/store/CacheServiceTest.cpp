// The service runs the folder's operations on its worker, one at a time and in order.

#include "StoreFixture.h"

#include "store/cache/CacheIconStore.h"
#include "store/cache/CacheService.h"

#include <QFileInfo>

using namespace tarvik;
using namespace tarvik::store;
using namespace tarvik::store::testing;

// Reuses the directory and clock of CacheTest, so files can be inspected and time can be set from
// outside the service.
class CacheServiceTest : public CacheTest {
  protected:
    // Builds a new service on a new folder object with each call. The folder gets the fixture's
    // clock, so a later clock.setNow decides the time stamped on saves.
    std::unique_ptr<CacheService> service() const {
        return std::make_unique<CacheService>(std::make_shared<const CacheFolder>(directory, clock));
    }
};

TEST_F(CacheServiceTest, TheWorkerMakesTheFolderAheadOfEveryOperation) {
    // The test proves something only if the folder is absent at the start, so this stops it
    // otherwise.
    ASSERT_FALSE(QFileInfo::exists(directory));
    const auto cache = service();
    EXPECT_EQ(cache->cacheDirectory(), directory);
    run(cache->saveOrganizations({scene("w1")})); // a top-level file needs the folder in place
    EXPECT_TRUE(QFileInfo(directory).isDir());
    EXPECT_EQ(cache->loadOrganizationsSync()->size(), 1u);
}

TEST_F(CacheServiceTest, OperationsRoundTripThroughTheWorker) {
    const auto cache = service();
    run(cache->saveOrganizations({scene("w1")}));
    run(cache->saveOrganizationFull(scene("w1"), {scene("s1")}, {member("m1")}));
    // Members are passed as nullopt here and must come back as an empty list, just as when the
    // folder is used directly.
    run(cache->saveSceneFull(scene("s1"), std::nullopt, {asset("c1")}, std::vector<model::Job>{job("j1")},
                             q("h")));
    run(cache->saveConversation(conversation("c1")));
    run(cache->saveAgents({agent("a1")}, q("handle-a1"), std::nullopt, q("s1")));
    run(cache->saveEnrichedAssets(std::vector<model::Asset>{asset("c1"), asset("c2")}, q("s1")));

    EXPECT_EQ(cache->loadOrganizationsSync()->size(), 1u);
    EXPECT_EQ(cache->loadAllOrganizationsSync().size(), 1u);
    EXPECT_EQ(run(cache->loadEnrichedAssets(q("s1")))->size(), 2u);
    EXPECT_EQ(cache->cachedHead(q("s1")), q("h"));

    const auto world = run(cache->loadOrganizationFull(q("w1")));
    ASSERT_TRUE(world);
    EXPECT_EQ(world->scenes.front().id, q("s1"));
    const auto s = run(cache->loadSceneFull(q("s1")));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->jobs.front().id, q("j1"));
    EXPECT_TRUE(s->members.empty());
    EXPECT_EQ(run(cache->loadConversation(q("c1")))->title, q("Plan the week"));
    const auto agents = run(cache->loadAgents(q("s1")));
    ASSERT_TRUE(agents);
    EXPECT_EQ(agents->defaultAgentId, q("handle-a1"));
    EXPECT_TRUE(agents->recommended.empty());
    // A scene that was never saved gives an empty result through the worker, not an error.
    EXPECT_FALSE(run(cache->loadSceneFull(q("other"))));
}

TEST_F(CacheServiceTest, LaterSavesWinAndLoadsSeeEarlierSaves) {
    const auto cache = service();
    // Started together, run in the order of their start.
    auto first = cache->saveOrganizations({scene("w1", "First")});
    auto second = cache->saveOrganizations({scene("w1", "Second")});
    auto cleared = cache->clearAll();
    auto third = cache->saveOrganizationFull(scene("w9", "Third"), {}, {});
    auto loaded = cache->loadOrganizationFull(q("w9"));
    // Waits for the operation started last while nobody has yet waited for the four before it. It
    // can find w9 only if the clear ran ahead of the third save; in the other order the clear
    // would have removed it.
    const auto world = run(std::move(loaded));
    ASSERT_TRUE(world);
    EXPECT_EQ(world->organization.name, q("Third"));
    // The remaining operations are finished before the next check, so no task is left open.
    run(std::move(first));
    run(std::move(second));
    run(std::move(cleared));
    run(std::move(third));
    // The list is gone, so the clear ran after both saves of it. Together with w9 being found,
    // this places the clear between the second and third save.
    EXPECT_FALSE(cache->loadOrganizationsSync());

    run(cache->saveOrganizations({scene("w1", "A")}));
    run(cache->saveOrganizations({scene("w1", "B")}));
    EXPECT_EQ(cache->loadOrganizationsSync()->front().name, q("B"));
}

TEST_F(CacheServiceTest, ClearAllRemakesAnEmptyFolder) {
    const auto cache = service();
    // Saving a scene makes files in a subfolder, so the clear has to remove more than the top
    // level.
    run(cache->saveSceneFull(scene("s1"), std::nullopt, {}, std::nullopt, q("h")));
    run(cache->clearAll());
    EXPECT_TRUE(QFileInfo(directory).isDir());
    EXPECT_TRUE(filesBelow(directory).isEmpty());
    // The head is gone as well, so no hash from before the clear may be answered, be it from disk
    // or from memory.
    EXPECT_FALSE(cache->cachedHead(q("s1")));
    run(cache->saveOrganizations({scene("w1")}));
    EXPECT_TRUE(cache->loadOrganizationsSync());
}

// The icon store has no files of its own: what it saves lies in the cache folder, is stamped by
// the folder's clock and goes away with clearAll.
TEST_F(CacheServiceTest, IconStoreKeepsTheCatalogueInTheCache) {
    const auto cache = service();
    // The cache is declared first and so outlives the icon store, which is built on it.
    CacheIconStore icons(*cache);
    EXPECT_FALSE(run(icons.loadIcons()));
    // Set far from the date 5 given in the record below, so the two cannot be mistaken for each
    // other.
    clock.setNow(model::TKDate::fromReference(800000000));
    run(icons.saveIcons({iconGroups("W"), std::nullopt, {Tint{q("#fff"), q("White")}}, model::TKDate{5}}));
    // Reads the stored record directly from the icon file to get at its cachedAt.
    const auto stored = cache->folder().read<services::CachedIcons>(cache->folder().iconsPath());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->cachedAt, clock.now()); // the time of the save, not the caller's
    const auto loaded = run(icons.loadIcons());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->organizationIcons, iconGroups("W"));
    EXPECT_EQ(loaded->tintColors.size(), 1u);
    run(cache->clearAll());
    EXPECT_FALSE(run(icons.loadIcons()));
}
