// The development server keeps the worlds and scenes it is asked to create and moves scenes between
// worlds, refusing a move that would strand members of the scene unless they are to be added.
#include "../DevServerFixture.h"

#include "api/endpoints/Sharing.h"
#include "api/endpoints/WorldLifecycle.h"
#include "api/endpoints/WorldSummaries.h"
#include "api/fetch/OrganizationFetch.h"

namespace tarvik::api::test {
namespace {

class DevServerWorldSheetsTest : public DevServerFixture {
  protected:
    template <class T> T read(QCoro::Task<T> task) {
        auto outcome = finish(std::move(task));
        if (!outcome->value) {
            ADD_FAILURE() << describeError(outcome->error).toStdString();
            return T{};
        }
        return std::move(*outcome->value);
    }
    static bool lists(const OrganizationFull& full, const QString& sceneId) {
        return std::any_of(full.scenes.begin(), full.scenes.end(),
                           [&](const model::TKScene& s) { return s.id == sceneId; });
    }
};

TEST_F(DevServerWorldSheetsTest, ACreatedWorldAndItsSceneAreKept) {
    const auto world =
        read(createOrganization(*service, QStringLiteral("Garden club"), QStringLiteral("garden-club"),
                                QStringLiteral("leaf.fill"), QStringLiteral("#34A853")));
    const auto worlds = read(fetchOrgSummaries(*service, env.serverURL, *env.token, false));
    ASSERT_TRUE(
        std::any_of(worlds.begin(), worlds.end(), [&](const auto& w) { return w.world.id == world.id; }));
    CreateSceneRequest request;
    request.parentId = world.id;
    request.name = QStringLiteral("Seeds");
    const auto scene = read(createScene(*service, request));
    EXPECT_TRUE(lists(read(fetchOrganizationFull(*service, world.id, false)), scene.id));
}

TEST_F(DevServerWorldSheetsTest, MovesRefuseToStrandMembersUntilTheyAreAdded) {
    // Research has no members of its own: it moves at once, and the worlds list it where it went.
    read(moveScene(*service, QStringLiteral("s-research"), QStringLiteral("w-home"),
                   SceneAccountAssetPolicy::copy, false));
    EXPECT_TRUE(lists(read(fetchOrganizationFull(*service, QStringLiteral("w-home"), false)),
                      QStringLiteral("s-research")));
    EXPECT_FALSE(lists(read(fetchOrganizationFull(*service, QStringLiteral("w-studio"), false)),
                       QStringLiteral("s-research")));

    // Launch plan's people are not in a new world: refused with their names, then moved with them.
    const auto world = read(createOrganization(*service, QStringLiteral("Empty"), QStringLiteral("empty"),
                                               std::nullopt, std::nullopt));
    auto refused = finish(moveScene(*service, QStringLiteral("s-launch"), world.id,
                                    SceneAccountAssetPolicy::disconnect, false));
    ASSERT_FALSE(refused->value);
    try {
        std::rethrow_exception(refused->error);
    } catch (const SceneMoveWouldStrandError& error) {
        EXPECT_EQ(error.users().size(), 2u);
    } catch (...) {
        ADD_FAILURE() << describeError(refused->error).toStdString();
    }
    const auto moved = read(
        moveScene(*service, QStringLiteral("s-launch"), world.id, SceneAccountAssetPolicy::disconnect, true));
    EXPECT_EQ(moved.worldId(), world.id);
}

TEST_F(DevServerWorldSheetsTest, BillingAndTheAccountPage) {
    EXPECT_EQ(read(fetchBilling(*service, QStringLiteral("w-studio"))).plan, QStringLiteral("Team"));
    EXPECT_FALSE(read(mintBrowserHandoff(*service)).isEmpty());
}

} // namespace
} // namespace tarvik::api::test
