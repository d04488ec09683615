// Moving a scene to another world against the fake server: which worlds are offered, the body of
// the request, a refusal that names the people who would lose access, other failures, and a
// success that puts the scene in its new world and reloads both worlds.
#include "WorldsFixture.h"

#include "settings/worlds/MoveSceneModel.h"

#include <QSignalSpy>

namespace tarvik::store::testing {
namespace {

namespace json = boost::json;
using settings::worlds::MoveSceneModel;
using tarvik::testing::waitUntil;

class MoveSceneTest : public WorldsTest {
  protected:
    std::unique_ptr<MoveSceneModel> sheet;

    void SetUp() override {
        DataStoreTest::SetUp();
        startWithWorlds({{"w1", "Home"}, {"w2", "Studio"}, {"w3", "Old"}, {"w4", "Lab"}},
                        {sceneIn("s1", "w1")}, {q("w3")});
        sheet = std::make_unique<MoveSceneModel>(services(), nullptr);
        sheet->begin(q("s1"));
    }
    static QStringList ids(const QVariantList& list) {
        QStringList out;
        for (const auto& row : list)
            out << row.toMap().value(q("id")).toString();
        return out;
    }
};

TEST_F(MoveSceneTest, OffersTheOtherWorldsThatAreNotArchivedAndPicksTheFirst) {
    // The store's order (by name): Lab, then Studio.
    EXPECT_EQ(ids(sheet->targets()), (QStringList{q("w4"), q("w2")}));
    EXPECT_EQ(sheet->selectedWorldId(), q("w4"));
    EXPECT_EQ(sheet->accountAssetPolicy(), q("copy"));
    EXPECT_TRUE(sheet->canMove());

    // The scene's world alone: nothing to pick, nothing to press.
    sheet->begin(*store->scene(q("s1")), {*store->scene(q("w1"))});
    EXPECT_TRUE(sheet->targets().isEmpty());
    EXPECT_TRUE(sheet->selectedWorldId().isEmpty());
    EXPECT_FALSE(sheet->canMove());
}

TEST_F(MoveSceneTest, AMovePutsTheSceneInItsNewWorldAndReloadsBoth) {
    server.route("POST", q("/api/scenes/:id/move"),
                 [](const Request&) { return Response::json(sceneJSON("s1", "s1 moved", "w4")); });
    server.respond("GET", q("/api/orgs/:id/full"), Response::json(json::object{{"scenes", json::array{}}}));
    QSignalSpy moved(sheet.get(), &MoveSceneModel::moved);
    QSignalSpy finished(sheet.get(), &MoveSceneModel::finished);
    sheet->setSelectedWorldId(q("w2"));
    sheet->setSelectedWorldId(q("w4"));
    sheet->setAccountAssetPolicy(q("disconnect"));
    sheet->move(false);
    EXPECT_TRUE(sheet->isMoving());
    EXPECT_FALSE(sheet->canMove());
    ASSERT_TRUE(waitUntil([&] { return moved.size() == 1; }));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(moved.front().front().toString(), q("s1"));
    EXPECT_EQ(store->scene(q("s1"))->worldId(), q("w4"));
    // Every key is always in the body.
    EXPECT_EQ(
        bodyOf(server.requestsTo("POST", q("/api/scenes/:id/move")).front()),
        json::parse(R"({"target_parent_id":"w4","account_asset_policy":"disconnect","grant_access":false})"));
    // The new world, then the old one.
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo("GET", q("/api/orgs/:id/full")).size() == 2; }));
    const auto loads = server.requestsTo("GET", q("/api/orgs/:id/full"));
    EXPECT_TRUE(loads[0].path.contains(q("/w4/"))) << loads[0].path.toStdString();
    EXPECT_TRUE(loads[1].path.contains(q("/w1/"))) << loads[1].path.toStdString();
}

TEST_F(MoveSceneTest, ARefusalListsThePeopleAndTheSecondTryGrantsAccess) {
    server.respond(
        "POST", q("/api/scenes/:id/move"),
        Response::json(409, json::parse(R"({"would_lose_access":[{"id":"u7","name":"Grace",)"
                                        R"("email":"grace@example.com"},{"id":"u8","name":"Alan"}]})")));
    sheet->move(false);
    ASSERT_TRUE(waitUntil([&] { return !sheet->isMoving(); }));
    ASSERT_EQ(sheet->strandedUsers().size(), 2);
    EXPECT_EQ(sheet->strandedUsers()[0].toMap().value(q("email")).toString(), q("grace@example.com"));
    EXPECT_TRUE(sheet->strandedUsers()[1].toMap().value(q("email")).toString().isEmpty());
    EXPECT_TRUE(sheet->errorMessage().isEmpty());

    // A failure after the refusal keeps the people on screen beside the message.
    server.respond("POST", q("/api/scenes/:id/move"), Response::error(500, q("boom")));
    sheet->move(true);
    ASSERT_TRUE(waitUntil([&] { return !sheet->isMoving(); }));
    EXPECT_EQ(sheet->errorMessage(), q("Failed to move scene"));
    EXPECT_EQ(sheet->strandedUsers().size(), 2);
    EXPECT_EQ(bodyOf(server.requestsTo("POST", q("/api/scenes/:id/move")).back()),
              json::parse(R"({"target_parent_id":"w4","account_asset_policy":"copy","grant_access":true})"));
    EXPECT_TRUE(logged(*log, q("Failed to move scene: ")));
}

TEST_F(MoveSceneTest, A409WithoutPeopleIsAFailure) {
    for (const char* body : {R"({"error":"conflict"})", R"({"would_lose_access":[]})"}) {
        sheet->begin(q("s1"));
        server.respond("POST", q("/api/scenes/:id/move"), Response::json(409, json::parse(body)));
        sheet->move(false);
        ASSERT_TRUE(waitUntil([&] { return !sheet->isMoving(); })) << body;
        EXPECT_EQ(sheet->errorMessage(), q("Failed to move scene")) << body;
        EXPECT_TRUE(sheet->strandedUsers().isEmpty()) << body;
    }
}

} // namespace
} // namespace tarvik::store::testing
