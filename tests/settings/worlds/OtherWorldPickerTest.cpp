// The other-world picker's lists over a real store: the offered worlds (own and archived ones left
// out, a case-insensitive search that keeps the store's order) as row inserts and removes, and a
// world's scenes, loaded from the server only when the store lists none.
#include "WorldsFixture.h"

#include "model/async/Launch.h"
#include "settings/worlds/OtherWorldPickerModel.h"

#include <QAbstractItemModelTester>

namespace tarvik::store::testing {
namespace {

namespace json = boost::json;
using settings::worlds::OtherWorldPickerModel;
using settings::worlds::WorldScenesModel;
using tarvik::testing::waitUntil;

// Runs the picker and scene-list models against a store started with five worlds, where w1 holds
// one scene and w3 is archived. The first test steps one picker through several searches under
// Qt's model tester, so a wrong row signal fails it as well as a wrong list. The other two give a
// world without stored scenes a held or failing reply and wait for the load to end.
class OtherWorldPickerTest : public WorldsTest {
  protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        startWithWorlds(
            {{"w1", "Home"}, {"w2", "Studio"}, {"w3", "Old studio"}, {"w4", "Lab"}, {"w5", "studio B"}},
            {sceneIn("s1", "w1")}, {q("w3")});
    }
    static QStringList names(const OtherWorldPickerModel& m) {
        QStringList out;
        for (int row = 0; row < m.rowCount(); ++row)
            out << m.data(m.index(row), OtherWorldPickerModel::NameRole).toString();
        return out;
    }
};

TEST_F(OtherWorldPickerTest, OffersOtherWorldsAndSearchesTheirNames) {
    OtherWorldPickerModel picker(store.get(), nullptr);
    QAbstractItemModelTester tester(&picker, QAbstractItemModelTester::FailureReportingMode::Fatal);
    picker.setExcludingWorldId(q("w1"));
    // The store's order (by name).
    EXPECT_EQ(names(picker), (QStringList{q("Lab"), q("Studio"), q("studio B")}));

    // The searches run in turn on the same picker, so the rows go from three to two, to another
    // two, to none and back to three. For "b", Studio leaves and Lab returns, since the match
    // ignores case and may fall anywhere in the name.
    struct Case {
        const char* search;
        QStringList expected;
    } const cases[] = {
        {"STUDIO", {q("Studio"), q("studio B")}},
        {"b", {q("Lab"), q("studio B")}},
        {"nothing", {}},
        {"", {q("Lab"), q("Studio"), q("studio B")}},
    };
    for (const auto& c : cases) {
        picker.setSearch(q(c.search));
        EXPECT_EQ(names(picker), c.expected) << c.search;
        EXPECT_EQ(picker.count(), c.expected.size()) << c.search;
    }

    // Only the excluded world: an empty list.
    EXPECT_TRUE(OtherWorldPickerModel::offered({*store->scene(q("w1"))}, q("w1"), QString()).empty());
}

TEST_F(OtherWorldPickerTest, AWorldsScenesLoadOnlyWhenTheStoreListsNone) {
    // The gate holds the server's reply, so the loading state can be checked before the scene
    // arrives. Without it the load might end before isLoading() is read.
    auto gate = server.gate();
    server.route("GET", q("/api/orgs/:id/full"), [gate](const Request&) {
        gate->wait();
        auto world = worldJSON("w2", "Studio");
        world["scenes"] = json::array{sceneJSON("s7", "Plans", "w2")};
        world["members"] = json::array{};
        return Response::json(world);
    });
    WorldScenesModel scenes(store.get(), nullptr);
    scenes.setWorldId(q("w2"));
    scenes.appear();
    EXPECT_TRUE(scenes.isLoading());
    EXPECT_TRUE(scenes.scenes().isEmpty());
    ASSERT_TRUE(gate->waitForWaiters());
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return !scenes.isLoading(); }));
    ASSERT_EQ(scenes.scenes().size(), 1);
    EXPECT_EQ(scenes.scenes().front().toMap().value(q("name")).toString(), q("Plans"));

    // Scenes in the store: shown at once, nothing asked.
    WorldScenesModel home(store.get(), nullptr);
    home.setWorldId(q("w1"));
    home.appear();
    EXPECT_FALSE(home.isLoading());
    EXPECT_EQ(home.scenes().size(), 1);
    // The one request is the first model's for w2; w1's scene was already in the store, so the
    // second model added none.
    EXPECT_EQ(server.requestsTo("GET", q("/api/orgs/:id/full")).size(), 1);
}

TEST_F(OtherWorldPickerTest, AWorldWithoutScenesEndsWithNoneAfterItsLoad) {
    server.respond("GET", q("/api/orgs/:id/full"), Response::error(500, q("down")));
    // Taken before the load starts, so the wait below can tell this load's work from launches that
    // were already running.
    const auto running = settledLaunches();
    WorldScenesModel scenes(store.get(), nullptr);
    scenes.setWorldId(q("w4"));
    scenes.appear();
    // Waits for the launches to return to the baseline as well as for the flag, so the failed load
    // has fully ended before the list is checked.
    ASSERT_TRUE(waitUntil([&] { return !scenes.isLoading() && model::runningLaunches() == running; }));
    EXPECT_TRUE(scenes.scenes().isEmpty());
}

} // namespace
} // namespace tarvik::store::testing
