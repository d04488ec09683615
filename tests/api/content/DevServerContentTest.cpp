// The content routes of the seeded development server, read and changed through the client's own
// calls: whatever it serves must read as the client reads a server, and changes must stick.
#include "../DevServerFixture.h"

#include "api/content/AgentCalls.h"
#include "api/content/ArrangementCalls.h"
#include "api/content/JobCalls.h"
#include "api/content/ProviderCalls.h"
#include "api/content/SceneAssetCalls.h"
#include "api/fetch/SceneFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <set>

namespace tarvik::api::test {
namespace {

// The calls go through the real client to a running development server, so both sides must agree
// on paths, keys and statuses. Reads go through value(), and changes are confirmed by fetching the
// scene again instead of trusting the answer to the change. Tests that create a cell delete it
// before they end.
class DevServerContentTest : public DevServerFixture {
  protected:
    // Unwraps a finished call. A failure is recorded with ADD_FAILURE, because the fatal
    // assertions of GoogleTest need a function returning void. The test then goes on with a
    // default T, so T must be default constructible and callers should assert before relying on
    // the contents. Calls without a result use finish directly.
    template <class T> T value(QCoro::Task<T> task) {
        auto outcome = finish(std::move(task));
        if (!outcome->value) {
            ADD_FAILURE() << describeError(outcome->error).toStdString();
            return T{};
        }
        return std::move(*outcome->value);
    }
    // The ids of the scene's cells as the scene fetch gives them.
    std::vector<QString> fetchedCellIds(const QString& sceneId) {
        const auto fetched = value(fetchScene(*service, sceneId, std::nullopt, std::nullopt));
        std::vector<QString> ids;
        // An answer without an applied part gives an empty list and no failure of its own, so it
        // shows up in the callers' comparisons.
        if (fetched.applied)
            for (const auto& cell : fetched.applied->assetsChanged)
                ids.push_back(cell.id);
        return ids;
    }
};

// The id of a scene that the server is seeded with; the tests rely on its jobs, cells and agents.
const QString kLaunch = QStringLiteral("s-launch");

TEST_F(DevServerContentTest, JobsComePageByPage) {
    std::vector<QString> seen;
    bool more = true;
    // The step equals the page size of 4, so pages neither overlap nor leave gaps. The bound of
    // 100 stops the loop after 25 requests, should hasMore never turn false.
    for (qint64 offset = 0; more && offset < 100; offset += 4) {
        const JobPage page = value(fetchJobs(*service, kLaunch, std::nullopt, 4, offset));
        EXPECT_LE(page.jobs.size(), 4u);
        for (const auto& job : page.jobs) {
            EXPECT_EQ(job.sceneId, kLaunch);
            seen.push_back(job.id);
        }
        more = page.hasMore;
    }
    // With at most 4 jobs on a page, more than 4 means that a second page was really fetched.
    EXPECT_GT(seen.size(), 4u);
    // A set drops duplicates, so equal sizes mean that no id came back on two pages.
    EXPECT_EQ(std::set<QString>(seen.begin(), seen.end()).size(), seen.size()); // no job twice
    const JobPage done = value(fetchJobs(*service, kLaunch, QStringLiteral("done"), 50, 0));
    // all_of is true for an empty range, so the filtered list must be shown to hold something
    // first.
    EXPECT_FALSE(done.jobs.empty());
    EXPECT_TRUE(std::all_of(done.jobs.begin(), done.jobs.end(),
                            [](const model::Job& j) { return j.status == model::JobStatus::done; }));
    // Strictly fewer jobs than the unfiltered total proves that the filter left some out.
    EXPECT_LT(done.jobs.size(), seen.size());
}

// These check that the seeded answers decode and are not empty, with exact values kept to the
// default agent so that the seed can grow.
TEST_F(DevServerContentTest, CataloguesRead) {
    const auto agents = value(fetchSceneAgents(*service, kLaunch));
    EXPECT_FALSE(agents.agents.empty());
    EXPECT_EQ(agents.defaultAgentId, QStringLiteral("writer"));
    const auto models = value(fetchModels(*service, kLaunch));
    EXPECT_FALSE(models.models.empty());
    const auto providers = value(fetchProviders(*service, QStringLiteral("w-studio")));
    EXPECT_GE(providers.size(), 2u);
    const auto permissions = value(
        fetchProviderPermissions(*service, QStringLiteral("google-calendar"), QStringLiteral("w-studio")));
    ASSERT_TRUE(permissions.permissions);
    EXPECT_FALSE(permissions.accounts.empty());
}

// One cell is created, renamed, moved to the front and deleted. The steps build on each other, and
// the ids taken at the start are the reference for order as well as content.
TEST_F(DevServerContentTest, CellChangesStickForTheRun) {
    const auto before = fetchedCellIds(kLaunch);
    // With fewer than two cells, the later check that the others keep their order would prove
    // nothing.
    ASSERT_GE(before.size(), 2u);

    const model::Asset created = value(
        createAsset(*service, kLaunch, QStringLiteral("Scratch"), QStringLiteral("tarvik/note"), QString()));
    EXPECT_EQ(created.name, QStringLiteral("Scratch"));
    auto after = fetchedCellIds(kLaunch);
    EXPECT_EQ(after.size(), before.size() + 1);
    // A new cell goes to the end, which makes the later move to the front a visible change.
    EXPECT_EQ(after.back(), created.id);

    const model::Asset renamed = value(updateAsset(
        *service, kLaunch, created.id, {{QStringLiteral("body"), model::AnyCodable(QStringLiteral("hi"))}},
        QStringLiteral("Scratchpad")));
    EXPECT_EQ(renamed.name, QStringLiteral("Scratchpad"));
    // Reads the name back through a different call, so the rename must be stored and not just
    // echoed in the answer.
    const auto listed = value(fetchSceneAssets(*service, kLaunch, false, false));
    const auto it = std::find_if(listed.assets.begin(), listed.assets.end(),
                                 [&](const model::Asset& a) { return a.id == created.id; });
    // This must be fatal, since the next line dereferences the iterator.
    ASSERT_NE(it, listed.assets.end());
    EXPECT_EQ(it->name, QStringLiteral("Scratchpad"));

    // The new cell first, then the others in their old order.
    model::AssetViewConfig wide;
    wide.widgetSize = 4;
    std::vector<std::pair<QString, model::AssetViewConfig>> order;
    // Just one cell is listed. The cells left out must follow it in their previous order.
    order.emplace_back(created.id, wide);
    auto reordered = finish(reorderAssets(*service, kLaunch, order));
    EXPECT_FALSE(reordered->error) << describeError(reordered->error).toStdString();
    after = fetchedCellIds(kLaunch);
    // Needed before front() and begin() + 1, which are undefined on an empty vector.
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), created.id);
    EXPECT_EQ(std::vector<QString>(after.begin() + 1, after.end()), before);

    auto deleted = finish(deleteAsset(*service, kLaunch, created.id));
    EXPECT_FALSE(deleted->error) << describeError(deleted->error).toStdString();
    EXPECT_EQ(fetchedCellIds(kLaunch), before);
    // Deleting the same cell again must fail, which shows that the server dropped it and does not
    // treat a repeat as success.
    auto gone = finish(deleteAsset(*service, kLaunch, created.id));
    EXPECT_EQ(gone->errorAs<APIError>(), APIError::invalidResponse());
}

// Listens to the scene's stream on a connection of its own while the client changes a cell, and
// expects a pulse event to arrive.
TEST_F(DevServerContentTest, ACellChangePulsesTheScenesStream) {
    QNetworkAccessManager network;
    QNetworkRequest request(
        dev->server().url(QStringLiteral("/api/scenes/") + kLaunch + QStringLiteral("/stream")));
    // This request bypasses the client's service, so it has to carry the token itself.
    request.setRawHeader("Authorization", "Bearer " + env.token->toUtf8());
    // The manager is the reply's parent. Being declared later, the reply is destroyed first and
    // leaves its parent, so it is not deleted twice.
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QByteArray received;
    // Data may arrive in pieces that split an event, so the search below runs over everything
    // gathered so far.
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] { received += reply->readAll(); });
    // The stream must be connected before the cell is created, or the pulse could go out with
    // nobody listening.
    ASSERT_TRUE(dev->sceneStream(kLaunch)->waitForClient());

    const model::Asset created = value(
        createAsset(*service, kLaunch, QStringLiteral("Pulse"), QStringLiteral("tarvik/note"), QString()));
    EXPECT_TRUE(tarvik::testing::waitUntil([&] { return received.contains("\"type\":\"pulse\""); }));
    finish(deleteAsset(*service, kLaunch, created.id));
    // Ends the request from this side instead of waiting for the stream to finish.
    reply->abort();
}

// A layer is created and a cell placed on it by slug. The answer and a fresh scene fetch must then
// both give the layer's id.
TEST_F(DevServerContentTest, LayersStick) {
    const auto layer = value(createLayer(*service, kLaunch, QStringLiteral("Drafts")));
    // createLayer can succeed without a layer, so the inner optional is checked before it is used.
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->name, QStringLiteral("Drafts"));
    const QString cell = fetchedCellIds(kLaunch).front();
    const LayerResponse placed = value(setAssetLayer(*service, kLaunch, cell, layer->slug));
    EXPECT_EQ(placed.layerId, layer->id);

    // The fetch must show both halves of the change: the layer in the scene's list and the layer's
    // id on the cell.
    const auto fetched = value(fetchScene(*service, kLaunch, std::nullopt, std::nullopt));
    ASSERT_TRUE(fetched.applied);
    const auto& layers = fetched.applied->layers;
    EXPECT_TRUE(std::any_of(layers.begin(), layers.end(), [&](const auto& l) { return l.id == layer->id; }));
    const auto& cells = fetched.applied->assetsChanged;
    const auto it =
        std::find_if(cells.begin(), cells.end(), [&](const model::Asset& a) { return a.id == cell; });
    ASSERT_NE(it, cells.end());
    EXPECT_EQ(it->layerId, layer->id);
}

} // namespace
} // namespace tarvik::api::test
