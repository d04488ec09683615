// The icon catalogue: the stored copy first, then the server's, kept in the store; loads that end
// without icon groups try again, and only one load runs at a time. (The store itself is the disk
// cache's, tested with the cache folder.)

#include "services/icons/IconService.h"
#include "services/icons/IconStore.h"
#include "support/routes/ServiceTestFixture.h"

#include "api/APIService.h"

#include <QSignalSpy>

namespace tarvik::services::test {
namespace {

using Group = IconsResponse::IconCategory;
using Tint = IconsResponse::TintColor;
const QString kIcons = QStringLiteral("/api/icons");

std::vector<QString> names(const std::vector<IconCategory>& groups) {
    std::vector<QString> out;
    for (const auto& g : groups)
        out.push_back(g.name);
    return out;
}

// The catalogue as a store keeps it, in memory.
class MemoryIconStore final : public IconStore {
  public:
    QCoro::Task<std::optional<CachedIcons>> loadIcons() override { co_return stored; }
    QCoro::Task<void> saveIcons(CachedIcons icons) override {
        stored = std::move(icons);
        co_return;
    }
    std::optional<CachedIcons> stored;
};

class IconServiceTest : public ServiceFixture {
  protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        icons = std::make_unique<IconService>(*api, cache, clock);
        routes.setIcons({{"organizationIcons", {{{"name", "Server worlds"}, {"icons", {"globe"}}}}},
                         {"sceneIcons", {{{"name", "Server scenes"}, {"icons", {"cube", "star"}}}}},
                         {"tintColors", {{{"hex", "#112233"}, {"name", "Navy"}}}}});
    }
    void seedDisk() {
        CachedIcons stored;
        stored.organizationIcons =
            std::vector<Group>{{QStringLiteral("Disk worlds"), {QStringLiteral("house")}}};
        stored.sceneIcons = std::vector<Group>{{QStringLiteral("Disk scenes"), {QStringLiteral("leaf")}}};
        stored.tintColors = {{QStringLiteral("#ff0000"), QStringLiteral("Red")}};
        stored.cachedAt = model::TKDate::fromReference(5);
        cache.stored = stored;
    }
    void load() { ASSERT_TRUE(waitFor(start(icons->loadIcons()))); }

    MemoryIconStore cache;
    std::unique_ptr<IconService> icons;
};

TEST_F(IconServiceTest, TheServerCatalogueReplacesTheDiskCopyAndIsKept) {
    seedDisk();
    load();
    EXPECT_TRUE(icons->isLoaded());
    EXPECT_EQ(names(icons->organizationIcons()), std::vector<QString>{QStringLiteral("Server worlds")});
    EXPECT_EQ(names(icons->sceneIcons()), std::vector<QString>{QStringLiteral("Server scenes")});
    EXPECT_EQ(icons->sceneIcons().front().icons,
              (std::vector<QString>{QStringLiteral("cube"), QStringLiteral("star")}));
    EXPECT_EQ(icons->tintColors(),
              (std::vector<TintColor>{{QStringLiteral("#112233"), QStringLiteral("Navy")}}));

    const auto stored = cache.stored;
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->sceneIcons, (std::vector<Group>{{QStringLiteral("Server scenes"),
                                                       {QStringLiteral("cube"), QStringLiteral("star")}}}));
    EXPECT_EQ(stored->cachedAt, clock.now());

    EXPECT_EQ(logs->matching(QStringLiteral("Loaded icons from cache")).size(), 1u);
    const auto fetched = logs->matching(QStringLiteral("Fetched icons from server"));
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched.front().level, model::LogLevel::info);
    EXPECT_EQ(fetched.front().source, QStringLiteral("IconService"));

    // The standard road of the API client: its client header, one request.
    const auto r = server.requestsTo("GET", kIcons);
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r.front().hasHeader("X-Tarvik-Client"));
    EXPECT_FALSE(r.front().hasQuery);
}

TEST_F(IconServiceTest, AnUnreachableServerLeavesTheDiskCopyAndTheCatalogueFinal) {
    seedDisk();
    server.respond("GET", kIcons, Response::dropConnection());
    load();
    EXPECT_TRUE(icons->isLoaded());
    EXPECT_EQ(names(icons->organizationIcons()), std::vector<QString>{QStringLiteral("Disk worlds")});
    EXPECT_EQ(icons->tintColors(),
              (std::vector<TintColor>{{QStringLiteral("#ff0000"), QStringLiteral("Red")}}));
    const auto failed = logs->matching(QStringLiteral("Failed to fetch icons: "));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed.front().level, model::LogLevel::error);
    EXPECT_FALSE(failed.front().error);

    const auto asked = server.requestsTo("GET", kIcons).size();
    load();
    EXPECT_EQ(server.requestsTo("GET", kIcons).size(), asked);
}

TEST_F(IconServiceTest, WithNothingAnywhereTheNextLoadTriesAgain) {
    server.respond("GET", kIcons, Response::error(500, QStringLiteral("down")));
    load();
    EXPECT_TRUE(icons->isLoaded());
    EXPECT_TRUE(icons->organizationIcons().empty());
    EXPECT_TRUE(icons->sceneIcons().empty());
    EXPECT_EQ(logs->matching(QStringLiteral("Failed to fetch icons: Server error: down")).size(), 1u);
    EXPECT_FALSE(cache.stored);

    // A catalogue without any icon group does not make it final either.
    server.respond("GET", kIcons, Response::json({{"tintColors", boost::json::array()}}));
    load();
    load();
    EXPECT_EQ(server.requestsTo("GET", kIcons).size(), 3);
}

TEST_F(IconServiceTest, AnAbsentListKeepsTheDiskCopyOnScreenAndOnDisk) {
    seedDisk();
    server.respond("GET", kIcons,
                   Response::json({{"sceneIcons", {{{"name", "Server scenes"}, {"icons", {"cube"}}}}},
                                   {"tintColors", boost::json::array()}}));
    load();
    EXPECT_EQ(names(icons->organizationIcons()), std::vector<QString>{QStringLiteral("Disk worlds")});
    EXPECT_EQ(names(icons->sceneIcons()), std::vector<QString>{QStringLiteral("Server scenes")});
    EXPECT_TRUE(icons->tintColors().empty()); // an empty list of tints is a list
    const auto stored = cache.stored;
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->organizationIcons,
              (std::vector<Group>{{QStringLiteral("Disk worlds"), {QStringLiteral("house")}}}));
    EXPECT_TRUE(stored->tintColors.empty());
}

TEST_F(IconServiceTest, OneLoadAtATime) {
    auto gate = server.gate();
    server.route("GET", kIcons, [gate](const Request&) {
        gate->wait();
        return Response::json(
            {{"sceneIcons", {{{"name", "S"}, {"icons", {"a"}}}}}, {"tintColors", boost::json::array()}});
    });
    auto first = start(icons->loadIcons());
    auto second = start(icons->loadIcons());
    EXPECT_TRUE(waitFor(second));
    EXPECT_FALSE(first->done);
    ASSERT_TRUE(gate->waitForWaiters(1));
    gate->open();
    EXPECT_TRUE(waitFor(first));
    EXPECT_EQ(server.requestsTo("GET", kIcons).size(), 1);
    EXPECT_EQ(names(icons->sceneIcons()), std::vector<QString>{QStringLiteral("S")});
}

TEST_F(IconServiceTest, EveryApplyMakesNewGroupIdentities) {
    QSignalSpy changed(icons.get(), &IconService::sceneIconsChanged);
    const std::vector<Group> groups{{QStringLiteral("A"), {}}};
    icons->apply(std::nullopt, groups, {});
    const QUuid firstId = icons->sceneIcons().front().id;
    icons->apply(std::nullopt, groups, {});
    EXPECT_NE(icons->sceneIcons().front().id, firstId);
    EXPECT_FALSE(firstId.isNull());
    EXPECT_EQ(changed.count(), 2);
}

} // namespace
} // namespace tarvik::services::test
