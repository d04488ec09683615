#include "JobFixture.h"
#include "support/MemoryStore.h"

#include "jobs/browser/AllJobsSheetModel.h"

#include "model/core/Log.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kHeld = 10000;
constexpr int kPage = 50;

model::Job job(int n, double updated) {
    return bench::benchJob(n, updated);
}

struct Bench : bench::MemoryStore {
    explicit Bench(int held) {
        store::SceneState state;
        state.scene.id = u"s1"_s;
        state.scene.name = u"s1"_s;
        for (int n = 0; n < held; ++n) {
            auto j = job(n, n);
            state.jobs.insert(j.id, j);
        }
        store.applySceneState(u"s1"_s, std::move(state), u"bench"_s);
    }
};

// A sheet made over the held set (the argument): its listing, counts and the Open filter's rows.
void BM_SheetModelOpen(benchmark::State& state) {
    Bench bench(int(state.range(0)));
    std::optional<jobs::browser::AllJobsSheetModel> sheet;
    for (auto _ : state) {
        state.PauseTiming(); // the last round's teardown
        sheet.reset();
        state.ResumeTiming();
        sheet.emplace(bench.store, bench.app, u"s1"_s, jobs::browser::AllJobsSheetActions{});
        benchmark::DoNotOptimize(sheet->filterTitles());
    }
}
BENCHMARK(BM_SheetModelOpen)
    ->Name("Sheet/ModelOpen")
    ->Arg(50)
    ->Arg(50000)
    ->Iterations(100) // each round's teardown is untimed: many short rounds would take long
    ->Unit(benchmark::kMillisecond);

// Open → Done → Sessions → Archived → Open: the filtered list, the model and the four titles.
void BM_FilterSwitch(benchmark::State& state) {
    Bench bench(kHeld);
    jobs::browser::AllJobsSheetModel sheet(bench.store, bench.app, u"s1"_s, {});
    int i = 0;
    for (auto _ : state) {
        sheet.selectFilter(jobs::browser::allJobFilters[std::size_t(++i % 4)]);
        benchmark::DoNotOptimize(sheet.filterTitles());
    }
}
BENCHMARK(BM_FilterSwitch)->Name("Sheet/FilterSwitch10000")->Unit(benchmark::kMillisecond);

// A page of 50 new jobs merged into a fixed held set (the argument): the store takes the page in
// one commit and the open sheet follows, with row inserts only. Between rounds, and untimed, the
// page leaves again, so every round merges into the same number of jobs.
void BM_PageMerge(benchmark::State& state) {
    const int held = int(state.range(0));
    Bench bench(held);
    jobs::browser::AllJobsSheetModel sheet(bench.store, bench.app, u"s1"_s, {});
    int resets = 0;
    QObject::connect(sheet.jobList(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    const qsizetype shown = qsizetype(sheet.filteredJobs().size());
    int next = held;
    // The states the rounds replace, let go while the clock is stopped.
    store::SceneState before;
    store::SceneState after;
    for (auto _ : state) {
        state.PauseTiming();
        store::SceneState page = *bench.store.state(u"s1"_s);
        std::vector<QString> ids;
        for (int k = 0; k < kPage; ++k) {
            const int n = next++;
            auto j = job(n, -double(n)); // older than all: they go to the end
            j.status = model::JobStatus::active;
            j.isArchived = false;
            j.origin.reset();
            ids.push_back(j.id);
            page.jobs.insert(j.id, j);
        }
        before = *bench.store.state(u"s1"_s);
        state.ResumeTiming();
        bench.store.applySceneState(u"s1"_s, std::move(page), u"page"_s);
        state.PauseTiming();
        if (qsizetype(sheet.filteredJobs().size()) != shown + kPage)
            state.SkipWithError("the page was not shown");
        after = *bench.store.state(u"s1"_s);
        for (const QString& id : ids)
            after.jobs.remove(id);
        bench.store.applySceneState(u"s1"_s, after, u"page gone"_s);
        state.ResumeTiming();
    }
    if (resets != 0)
        state.SkipWithError("the model was reset");
}
BENCHMARK(BM_PageMerge)->Name("Sheet/PageMerge50")->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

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
