// The seeded development server's answers to the reads that screens show must read as the client
// reads a server.
#include "../DevServerFixture.h"

#include "api/endpoints/BrandKit.h"
#include "api/endpoints/History.h"
#include "api/endpoints/InviteLinks.h"
#include "api/endpoints/Membership.h"
#include "api/endpoints/WorldSummaries.h"

namespace tarvik::api::test {
namespace {

// Runs the client's read calls against the seeded development server and compares the decoded
// values with the seed, so the ids, names and counts below must change along with it. The reads go
// through one helper, which awaits the task and hands over its value or records the error's text.
// Marking an arrival as seen is the one call here that is not a read, and it is only checked for
// success.
class DevServerReadsTest : public DevServerFixture {
  protected:
    template <class T> T read(QCoro::Task<T> task) {
        auto outcome = finish(std::move(task));
        if (!outcome->value) {
            ADD_FAILURE() << describeError(outcome->error).toStdString();
            // The test goes on with an empty value, so T must be default constructible and later
            // checks may fail too; the failure recorded first names the cause.
            return T{};
        }
        return std::move(*outcome->value);
    }
};

TEST_F(DevServerReadsTest, WorldsAndArrivals) {
    const auto worlds = read(fetchOrgSummaries(*service, env.serverURL, *env.token, false));
    // Stops the test here, since front() on an empty list is undefined.
    ASSERT_FALSE(worlds.empty());
    EXPECT_EQ(worlds.front().world.id, QStringLiteral("w-studio"));
    EXPECT_EQ(worlds.front().myRole, model::MemberRole::owner);
    const auto arrivals = read(fetchArrivals(*service, env.serverURL, *env.token));
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[0].message(), QStringLiteral("Grace Hopper added you to Launch plan in Studio"));
    EXPECT_EQ(arrivals[1].message(), QStringLiteral("You were added to Home"));
    EXPECT_TRUE(
        finish(markArrivalSeen(*service, QStringLiteral("w-home"), env.serverURL, *env.token))->value);
}

TEST_F(DevServerReadsTest, MembersVersionsBrandAndInvites) {
    EXPECT_EQ(read(fetchMembers(*service, QStringLiteral("w-studio"))).size(), 3u);
    EXPECT_FALSE(read(fetchAudienceMembers(*service, QStringLiteral("s-launch"))).empty());
    EXPECT_GE(read(fetchInheritedMembers(*service, QStringLiteral("s-launch"))).size(), 3u);

    const auto versions = read(fetchSceneVersions(*service, QStringLiteral("s-launch"), 50));
    ASSERT_EQ(versions.versions.size(), 3u);
    EXPECT_EQ(versions.versions[2].id(), QStringLiteral("h-launch-1"));
    EXPECT_EQ(read(fetchAssetVersions(*service, QStringLiteral("a-launch-status"), 50)).versions.size(), 2u);

    const auto brand = read(fetchBrand(*service, QStringLiteral("s-launch")));
    // Both brands are dereferenced below, so the test must stop if either is missing.
    ASSERT_TRUE(brand.brand && brand.inherited);
    EXPECT_EQ(brand.brand->brandRadius(), 8);
    EXPECT_EQ(brand.inherited->logoFields().size(), 2u);
    EXPECT_EQ(brand.options.radius.size(), 3u);

    EXPECT_EQ(read(fetchInviteLinks(*service, QStringLiteral("w-studio"))).size(), 2u);
    EXPECT_EQ(read(fetchJoinRequests(*service, QStringLiteral("s-launch"))).size(), 1u);
    // A failed read would also look empty, but read has then already failed the test.
    EXPECT_TRUE(read(fetchJoinRequests(*service, QStringLiteral("w-studio"))).empty());
}

} // namespace
} // namespace tarvik::api::test
