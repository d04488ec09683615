// One key press in the search field: the search's immediate phase over everything the store holds
// (here 50,000 items: 20 worlds, 980 scenes, 40,000 cells and 9,000 jobs), ranked, the results
// list following row by row. The server phase waits 180 ms and is not measured (the run is
// superseded before it asks). Typing walks through "r", "ro", "roa", "road", "roadm" and back.
// Each run prints the slowest single key press, and the mean and slowest of key presses that
// each come just after a cell changed, beside the mean. Also: key presses just after the store
// changed one cell, on their own, and the preparation of the whole store that the first key press
// after start-up pays, beside that first key press with the store prepared ahead on a worker once
// it had loaded (as the program does) and without.
#include "navigation/NavigationCoordinator.h"
#include "shell/search/SearchResultsModel.h"
#include "shell/search/WorkspaceSearch.h"
#include "support/MemoryStore.h"

#include "store/DataStore.h"
#include "store/cache/CacheService.h"
#include "store/hooks/StoreReader.h"

#include "api/APIService.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "model/core/Settings.h"
#include "model/workspace/SearchSnapshot.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"
#include "services/secrets/MemorySecretStore.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

using namespace tarvik;

namespace {

constexpr int kWorlds = 20;
constexpr int kScenesPerWorld = 49;
constexpr int kCellsPerScene = 40; // plus 1 in every 49th scene: 40,000 in all
constexpr int kJobs = 9000;

const std::array<const char*, 8> kWords{"Roadmap",   "Budget", "Launch", "Notes",
                                        "Road trip", "Design", "Hiring", "Research"};

QString numbered(const char* word, int n) {
    return QString::fromUtf8(word) + QStringLiteral(" ") + QString::number(n);
}

// The server is never reached: every run is superseded during its pause.
QCoro::Task<std::vector<model::WorkspaceSearchResult>> noServer(QString) {
    co_return std::vector<model::WorkspaceSearchResult>{};
}

struct Bench : bench::MemoryStore {
    store::StoreReader reader{store};
    navigation::NavigationCoordinator navigation{app, clock};
    shell::WorkspaceSearch search{reader, clock, noServer};
    shell::SearchResultsModel results{search, store, navigation, clock};
    int items = 0;

    Bench() {
        int cellCount = 0;
        int jobCount = 0;
        for (int w = 0; w < kWorlds; ++w) {
            model::TKScene world;
            world.id = QStringLiteral("w") + QString::number(w);
            world.name = numbered(kWords[static_cast<std::size_t>(w) % kWords.size()], w);
            store.mergeScenes({world}, {}, std::nullopt, false);
            ++items;
            std::vector<model::TKScene> scenes;
            for (int s = 0; s < kScenesPerWorld; ++s) {
                model::TKScene scene;
                scene.id = world.id + QStringLiteral("-s") + QString::number(s);
                scene.parentId = world.id;
                scene.rootSceneId = world.id;
                scene.name = numbered(kWords[static_cast<std::size_t>(s + w) % kWords.size()], s);
                scenes.push_back(scene);
            }
            store.mergeScenes(scenes, {}, world.id, true);
            items += static_cast<int>(scenes.size());
            for (std::size_t s = 0; s < scenes.size(); ++s) {
                store::SceneState state;
                state.scene = scenes[s];
                const int cells = kCellsPerScene + (s == 0 ? 1 : 0);
                for (int c = 0; c < cells; ++c) {
                    model::Asset cell;
                    cell.id = scenes[s].id + QStringLiteral("-c") + QString::number(c);
                    cell.name = numbered(kWords[static_cast<std::size_t>(c) % kWords.size()], cellCount++);
                    cell.type = QStringLiteral("tarvik/note");
                    state.assets.insert(cell.id, cell);
                }
                for (int j = 0; j < kJobs / (kWorlds * kScenesPerWorld) + 1 && jobCount < kJobs; ++j) {
                    model::Job job;
                    job.id = scenes[s].id + QStringLiteral("-j") + QString::number(j);
                    job.sceneId = scenes[s].id;
                    job.title = numbered(kWords[static_cast<std::size_t>(j + 3) % kWords.size()], jobCount++);
                    state.jobs.insert(job.id, job);
                }
                store.applySceneState(scenes[s].id, std::move(state), QStringLiteral("bench"));
            }
        }
        items += cellCount + jobCount;
    }
};

// The processor time this thread has used, in ms.
double threadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One key press: `query` typed into the search; the milliseconds until its hits are in.
double press(Bench& bench, const QString& query) {
    const auto start = std::chrono::steady_clock::now();
    bench.search.setQuery(query, QStringLiteral("w3"), std::nullopt);
    benchmark::DoNotOptimize(bench.results.count());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The largest of the repetitions' figures (their worst_ms: the slowest key press of the run).
double largest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

void BM_KeyPress(benchmark::State& state) {
    Bench bench;
    const std::array<QString, 8> typed{
        QStringLiteral("r"),     QStringLiteral("ro"),   QStringLiteral("roa"), QStringLiteral("road"),
        QStringLiteral("roadm"), QStringLiteral("road"), QStringLiteral("roa"), QStringLiteral("ro")};
    // The first key press after start-up prepares the whole store (PrepareSnapshot50000 times
    // that); done here untimed, or with the few iterations a run takes it would make up most of
    // every figure.
    bench.search.setQuery(typed.back(), QStringLiteral("w3"), std::nullopt);
    bench.search.cancel();
    bench.clock.advance(std::chrono::milliseconds(200));
    std::size_t pressed = 0;
    double worst = 0;     // the slowest single key press, in ms: the aim holds for every one
    double worstWork = 0; // the most processor time one key press took, in ms
    for (auto _ : state) {
        const double workStart = threadMs();
        worst = std::max(worst, press(bench, typed[pressed++ % typed.size()]));
        worstWork = std::max(worstWork, threadMs() - workStart);
        state.PauseTiming();
        bench.search.cancel(); // the next key press comes within the pause
        bench.clock.advance(std::chrono::milliseconds(200));
        state.ResumeTiming();
    }
    state.counters["items"] = bench.items;
    state.counters["hits"] = bench.results.count();
    state.counters["worst_ms"] = worst;
    // Beside it, the most processor time of any key press: where the slowest press took much
    // longer, it waited for a processor on a loaded machine.
    state.counters["worst_cpu_ms"] = worstWork;

    // Beside them, key presses each just after a cell of another scene changed (that scene is
    // prepared again), as when typing while the workspace moves.
    constexpr int kEdits = 16;
    double afterEdits = 0;
    double afterEditWorst = 0;
    for (int edit = 0; edit < kEdits; ++edit) {
        bench.search.cancel();
        bench.clock.advance(std::chrono::milliseconds(200));
        const QString sceneId =
            QStringLiteral("w%1-s%2").arg(edit % kWorlds).arg((edit * 7) % kScenesPerWorld);
        model::Asset cell = bench.store.assets(sceneId).front();
        cell.name = numbered("Roadside", edit);
        bench.store.insertAsset(sceneId, cell);
        const double ms = press(bench, typed[pressed++ % typed.size()]);
        afterEdits += ms;
        afterEditWorst = std::max(afterEditWorst, ms);
    }
    bench.search.cancel();
    state.counters["after_edit_ms"] = afterEdits / kEdits;
    state.counters["after_edit_worst_ms"] = afterEditWorst;
    state.counters["aim_ms"] = 5;
}
BENCHMARK(BM_KeyPress)
    ->Name("WorkspaceSearch/KeyPress50000")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("max", largest)
    ->ReportAggregatesOnly(true);

// Typing on past the last hit: every cell, job and scene is read and none is kept.
void BM_KeyPressWithoutHits(benchmark::State& state) {
    Bench bench;
    const std::array<QString, 3> typed{QStringLiteral("roadmx"), QStringLiteral("roadmxq"),
                                       QStringLiteral("roadmxqz")};
    bench.search.setQuery(QStringLiteral("roadm"), QStringLiteral("w3"), std::nullopt); // prepares the store
    std::size_t pressed = 0;
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.search.cancel();
        bench.clock.advance(std::chrono::milliseconds(200));
        state.ResumeTiming();
        worst = std::max(worst, press(bench, typed[pressed++ % typed.size()]));
    }
    state.counters["hits"] = bench.results.count();
    state.counters["worst_ms"] = worst;
    state.counters["aim_ms"] = 5;
}
BENCHMARK(BM_KeyPressWithoutHits)
    ->Name("WorkspaceSearch/KeyPressWithoutHits50000")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("max", largest)
    ->ReportAggregatesOnly(true);

void BM_KeyPressAfterAnEdit(benchmark::State& state) {
    Bench bench;
    const QString sceneId = QStringLiteral("w3-s7");
    model::Asset cell = bench.store.assets(sceneId).front();
    bench.search.setQuery(QStringLiteral("road"), QStringLiteral("w3"), std::nullopt); // prepares the store
    int edit = 0;
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.search.cancel();
        bench.clock.advance(std::chrono::milliseconds(200));
        cell.name = numbered("Roadside", edit++);
        bench.store.insertAsset(sceneId, cell);
        state.ResumeTiming();
        worst = std::max(worst, press(bench, QStringLiteral("road")));
    }
    state.counters["hits"] = bench.results.count();
    state.counters["worst_ms"] = worst;
    state.counters["aim_ms"] = 5;
}
BENCHMARK(BM_KeyPressAfterAnEdit)
    ->Name("WorkspaceSearch/KeyPressAfterAnEdit50000")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("max", largest)
    ->ReportAggregatesOnly(true);

void BM_Prepare(benchmark::State& state) {
    Bench bench;
    for (auto _ : state) {
        store::StoreReader fresh(bench.store);
        benchmark::DoNotOptimize(fresh.searchSnapshot(QLocale()));
    }
}
BENCHMARK(BM_Prepare)
    ->Name("WorkspaceSearch/PrepareSnapshot50000")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The first key press after the store has loaded, with a search and a reader of its own each time:
// with the store prepared ahead (range 1; the worker is waited for, untimed, as a user starting to
// type a moment after start-up would find it) or not (range 0: the key press prepares it).
void BM_FirstKeyPress(benchmark::State& state) {
    Bench bench;
    const bool ahead = state.range(0) != 0;
    double worst = 0;
    double worstWork = 0; // the most processor time it took, in ms
    for (auto _ : state) {
        state.PauseTiming();
        auto reader = std::make_unique<store::StoreReader>(bench.store);
        auto search = std::make_unique<shell::WorkspaceSearch>(*reader, bench.clock, noServer);
        auto results =
            std::make_unique<shell::SearchResultsModel>(*search, bench.store, bench.navigation, bench.clock);
        if (ahead)
            QCoro::waitFor(reader->prepareAhead(QLocale()));
        state.ResumeTiming();
        const double workStart = threadMs();
        const auto start = std::chrono::steady_clock::now();
        search->setQuery(QStringLiteral("road"), QStringLiteral("w3"), std::nullopt);
        benchmark::DoNotOptimize(results->count());
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        worst = std::max(worst, took.count());
        worstWork = std::max(worstWork, threadMs() - workStart);
        state.PauseTiming();
        search->cancel();
        results.reset();
        search.reset();
        reader.reset();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
    state.counters["worst_cpu_ms"] = worstWork;
    state.counters["aim_ms"] = 5;
}
BENCHMARK(BM_FirstKeyPress)
    ->Name("WorkspaceSearch/FirstKeyPress50000")
    ->ArgName("preparedAhead")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("max", largest)
    ->ReportAggregatesOnly(true);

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
