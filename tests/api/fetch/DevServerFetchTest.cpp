// The scene fetch and world load against the seeded development server, whose answers other
// screens are tried against by hand: whatever it serves must read as the client reads a server.
#include "../DevServerFixture.h"

#include "api/fetch/OrganizationFetch.h"
#include "api/fetch/SceneFetch.h"
#include "model/coding/DecodingError.h"

namespace tarvik::api::test {
namespace {

class DevServerFetchTest : public DevServerFixture {};

TEST_F(DevServerFetchTest, SnapshotDeltaAndNotModified) {
    const QString scene = QStringLiteral("s-research");
    auto first = finish(fetchScene(*service, scene, std::nullopt, std::nullopt));
    ASSERT_TRUE(first->value) << describeError(first->error).toStdString();
    ASSERT_TRUE(first->value->applied);
    const AppliedFetch& snapshot = *first->value->applied;
    EXPECT_TRUE(snapshot.isSnapshot);
    ASSERT_TRUE(snapshot.scene);
    EXPECT_EQ(snapshot.scene->id, scene);
    ASSERT_TRUE(snapshot.head);
    ASSERT_TRUE(first->value->etag);

    auto second = finish(fetchScene(*service, scene, snapshot.head, std::nullopt));
    ASSERT_TRUE(second->value) << describeError(second->error).toStdString();
    ASSERT_TRUE(second->value->applied);
    EXPECT_FALSE(second->value->applied->isSnapshot);
    EXPECT_TRUE(second->value->applied->assetsChanged.empty());

    auto third = finish(fetchScene(*service, scene, snapshot.head, first->value->etag));
    ASSERT_TRUE(third->value) << describeError(third->error).toStdString();
    EXPECT_TRUE(third->value->isNotModified());
    EXPECT_TRUE(logs->matching(QStringLiteral("[ServerAsset]")).empty());
}

// Every seeded scene and world reads, and its cells' payloads are all widgets the client knows.
TEST_F(DevServerFetchTest, SeededScenesRead) {
    for (const char* id :
         {"w-studio", "s-launch", "s-research", "s-research-papers", "w-home", "s-groceries", "s-home-old"}) {
        SCOPED_TRACE(id);
        auto outcome = finish(fetchScene(*service, QString::fromUtf8(id), std::nullopt, std::nullopt));
        ASSERT_TRUE(outcome->value) << describeError(outcome->error).toStdString();
        ASSERT_TRUE(outcome->value->applied);
        EXPECT_TRUE(outcome->value->applied->scene);
        EXPECT_TRUE(outcome->value->etag);
    }
    EXPECT_TRUE(logs->matching(QStringLiteral("[ServerAsset]")).empty());
}

TEST_F(DevServerFetchTest, WorldWithScenes) {
    auto outcome = finish(fetchOrganizationFull(*service, QStringLiteral("w-studio"), true));
    ASSERT_TRUE(outcome->value) << describeError(outcome->error).toStdString();
    EXPECT_EQ(outcome->value->world.id, QStringLiteral("w-studio"));
    EXPECT_FALSE(outcome->value->world.requireApproval); // the seed's world settings say so
    EXPECT_FALSE(outcome->value->scenes.empty());
    EXPECT_FALSE(outcome->value->members.empty());
}

} // namespace
} // namespace tarvik::api::test
