// A scene of 5,000 cells held by the data store. Each benchmark alternates between two answers that
// differ in 50 cells, so every round changes something:
//   - Merge/Snapshot: a full snapshot of all 5,000 cells merged into the held state, with the
//     change detection that decides whether to redraw;
//   - Merge/Delta: a delta of 50 changed cells merged the same way;
//   - Apply/…: the same merges stored and committed, with a cell list model following the commit
//     row by row (50 dataChanged).
#include "support/MemoryStore.h"
#include "support/SceneAnswer.h"

#include "store/DataStore.h"
#include "store/cache/CacheService.h"
#include "store/models/SceneCellsModel.h"
#include "store/state/SceneMerge.h"

#include "api/APIService.h"
#include "api/wire/FetchPayload.h"
#include "model/coding/CodingJSON.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"
#include "services/secrets/MemorySecretStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <memory>
#include <string>

using namespace tarvik;

namespace {

namespace json = boost::json;

constexpr int kCells = 5000;
constexpr int kChanged = 50;

json::object cell(int i, int round) {
    const std::string n = std::to_string(i);
    // The first kChanged cells carry the round in their name and payload.
    const std::string mark = i < kChanged ? " (" + std::to_string(round) + ")" : std::string();
    return {{"id", "cell-" + n},
            {"name", "Cell " + n + mark},
            {"type", i % 4 == 0 ? "tarvik/note" : "tarvik/widget"},
            {"description", "About thing " + n},
            {"created_at", "2025-03-04T10:20:30.123Z"},
            {"fields", {{"rank", i % 9}, {"tags", json::array{"a", "b"}}, {"owner", "Ada" + mark}}},
            {"group", i % 2 == 0 ? "Assets" : "Jobs"},
            {"widget_data", {{"type", "metric"}, {"value", n + mark}, {"label", "Open"}}}};
}

api::AppliedFetch answer(bool snapshot, int round) {
    json::array changed;
    const int count = snapshot ? kCells : kChanged;
    for (int i = 0; i < count; ++i)
        changed.push_back(cell(i, round));
    return bench::sceneAnswer(snapshot, std::move(changed), "h-" + std::to_string(round));
}

// The answers of two rounds, decoded once.
struct Answers {
    api::AppliedFetch snapshot[2] = {answer(true, 0), answer(true, 1)};
    api::AppliedFetch delta[2] = {answer(false, 0), answer(false, 1)};
};
const Answers& answers() {
    static const Answers a;
    return a;
}

store::SceneState heldScene() {
    const auto merged = store::mergeFetchedScene(std::nullopt, *answers().snapshot[0].scene,
                                                 answers().snapshot[0], {}, {}, model::TKDate{});
    return merged.state;
}

void merge(benchmark::State& state, bool snapshot) {
    store::SceneState held = heldScene();
    int round = 1;
    for (auto _ : state) {
        const auto& fetched = snapshot ? answers().snapshot[round] : answers().delta[round];
        auto merged = store::mergeFetchedScene(held, *fetched.scene, fetched, {}, {}, model::TKDate{});
        if (!merged.reason || merged.state.assets.size() != kCells)
            state.SkipWithError("the merge lost the change or cells");
        held = std::move(merged.state);
        round ^= 1;
    }
}

void BM_MergeSnapshot(benchmark::State& state) {
    merge(state, true);
}
BENCHMARK(BM_MergeSnapshot)->Name("Merge/Snapshot5000")->Unit(benchmark::kMillisecond);

void BM_MergeDelta(benchmark::State& state) {
    merge(state, false);
}
BENCHMARK(BM_MergeDelta)->Name("Merge/Delta50")->Unit(benchmark::kMillisecond);

// A store over in-memory services, holding the scene, and a cell model that follows it.
struct Bench : bench::MemoryStore {
    store::SceneCellsModel cells{store};

    Bench() {
        store.applySceneState(QStringLiteral("s1"), heldScene(), QStringLiteral("first-load"));
        cells.setSceneId(QStringLiteral("s1"));
    }
};

void apply(benchmark::State& state, bool snapshot) {
    Bench bench;
    int changedRows = 0;
    QObject::connect(&bench.cells, &QAbstractItemModel::dataChanged,
                     [&changedRows](const QModelIndex& from, const QModelIndex& to) {
                         changedRows += to.row() - from.row() + 1;
                     });
    int round = 1;
    for (auto _ : state) {
        const auto& fetched = snapshot ? answers().snapshot[round] : answers().delta[round];
        changedRows = 0;
        auto merged = store::mergeFetchedScene(*bench.store.state(QStringLiteral("s1")), *fetched.scene,
                                               fetched, {}, {}, model::TKDate{});
        bench.store.applySceneState(QStringLiteral("s1"), std::move(merged.state), merged.reason);
        if (changedRows != kChanged)
            state.SkipWithError("the model did not change exactly the changed rows");
        round ^= 1;
    }
}

void BM_ApplySnapshot(benchmark::State& state) {
    apply(state, true);
}
BENCHMARK(BM_ApplySnapshot)->Name("Apply/Snapshot5000+model")->Unit(benchmark::kMillisecond);

void BM_ApplyDelta(benchmark::State& state) {
    apply(state, false);
}
BENCHMARK(BM_ApplyDelta)->Name("Apply/Delta50+model")->Unit(benchmark::kMillisecond);

// The commit log lines are not what is measured.
struct QuietLog final : model::LogSink {
    void write(const model::LogEntry&) override {}
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    model::setLogSink(std::make_shared<QuietLog>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
