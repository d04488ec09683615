// The scene page's all-jobs sheet as the window draws it, over a scene holding 50 or 50,000 jobs
// (the argument) and 200 cells the jobs touched: the page's sheet, its model, the scene's job cards
// and the grid of cards, drawn offscreen. Two steps are timed, each to the frame that shows it: the
// sheet opening (from the page presenting it) and a switch of the filter (Open to Done and back).
// Window-thread time is counted beside the wall clock; the 50-job case is the anchor the 50,000
// are measured against.
#include "JobFixture.h"

#include "jobs/browser/AllJobsSheetModel.h"
#include "jobs/browser/JobPages.h"
#include "kit/KitFixture.h"
#include "scene/page/screens/SceneStage.h"
#include "scene/screens/GridFixture.h"
#include "support/qml/QmlHarness.h"

#include "model/core/Log.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <memory>

using namespace tarvik;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kScene = u"s1"_s;
constexpr int kCells = 200;
constexpr QSize kWindow(1200, 900);

// The page's sheet in a window of its own, as the scene page places it.
const QString kSheet = uR"(import QtQuick
import Tarvik.Scene
Item {
    id: root
    required property ScenePageModel page
    SceneAllJobsSheet { page: root.page }
})"_s;

struct QuietLog final : model::LogSink {
    void write(const model::LogEntry&) override {}
};

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The scene page's stage holding the scene with its jobs and cells, with the job pages made from
// its services; the page presents the sheet.
struct Stage : testing::SceneStage {
    explicit Stage(int jobCount) {
        store::SceneState state;
        state.scene.id = kScene;
        state.scene.name = u"Scene"_s;
        for (model::Asset& cell : testing::manyGridCells(kCells))
            state.assets.insert(cell.id, std::move(cell));
        for (int n = 0; n < jobCount; ++n) {
            model::Job j = bench::benchJob(n, n, kCells);
            state.jobs.insert(j.id, j);
        }
        store.applySceneState(kScene, std::move(state), u"bench"_s);
        jobs::browser::JobPages::instance().install(jobs::browser::JobPageServices{
            store, api, jobs, auth, config, cache, drafts, saver, navigation, clock, app, [] { return true; },
            []() -> QCoro::Task<bool> { co_return true; }, [](const QUrl&) {}, [](const QString&) {}});
        makePage(kScene).appear();
    }
    ~Stage() {
        page.reset();
        jobs::browser::JobPages::instance().install(std::nullopt);
    }
};

// The window with the sheet's page in it, and a look for the cards the sheet draws.
struct Window {
    kit::testing::KitFixture kit;
    Stage stage;
    testing::QmlHarness qml{kWindow};
    QQuickItem* root = nullptr;

    explicit Window(int jobCount)
        : stage(jobCount) {
        root = qml.create(kSheet, {{u"page"_s, QVariant::fromValue(stage.page.get())}});
        qml.render();
    }

    jobs::browser::AllJobsSheetModel* sheet() const {
        return root ? root->findChild<jobs::browser::AllJobsSheetModel*>() : nullptr;
    }
    // The job cards drawn, by the name the sheet gives them.
    int cardsDrawn() {
        int n = 0;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (item->objectName().startsWith(u"allJobsCard_"_s) && item->isVisible())
                ++n;
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(qml.window().contentItem());
        return n;
    }
};

struct Step {
    double wallMs = 0;
    double threadMs = 0;
};

// Runs `act` and draws frames until `done` holds (at most ten), timing both.
template <typename Act, typename Done> std::optional<Step> timed(Window& w, Act act, Done done) {
    QElapsedTimer wall;
    wall.start();
    const double thread = threadMs();
    act();
    for (int frame = 0; frame < 10 && !done(); ++frame)
        w.qml.render();
    if (!done())
        return std::nullopt;
    w.qml.render(); // the frame that shows it
    return Step{double(wall.nsecsElapsed()) / 1e6, threadMs() - thread};
}

void report(benchmark::State& state, double wall, double thread) {
    const double steps = double(state.iterations());
    state.counters["jobs"] = double(state.range(0));
    state.counters["wall_ms"] = wall / steps;
    state.counters["thread_ms"] = thread / steps;
}

// From the page presenting the sheet to the frame that shows its first cards; the sheet is closed
// (untimed) between rounds.
void BM_SheetOpen(benchmark::State& state) {
    Window w(int(state.range(0)));
    if (!w.root) {
        state.SkipWithError(w.qml.errors().toStdString().c_str());
        return;
    }
    double wall = 0, thread = 0;
    for (auto _ : state) {
        const auto step = timed(
            w, [&] { w.stage.page->viewAllJobs(); }, [&] { return w.cardsDrawn() > 0; });
        state.PauseTiming();
        if (!step) {
            state.SkipWithError("the sheet shows no cards");
            return;
        }
        wall += step->wallMs;
        thread += step->threadMs;
        w.stage.page->dismissSheet();
        for (int frame = 0; frame < 10 && w.sheet(); ++frame)
            w.qml.settle(std::chrono::milliseconds(20));
        if (w.sheet()) {
            state.SkipWithError("the sheet did not close");
            return;
        }
        state.ResumeTiming();
    }
    report(state, wall, thread);
}
BENCHMARK(BM_SheetOpen)
    ->Name("SheetWindow/Open")
    ->Arg(50)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// With the sheet open, a switch to Done or back to Open, to the frame that shows the filter's cards.
void BM_SheetFilter(benchmark::State& state) {
    Window w(int(state.range(0)));
    w.stage.page->viewAllJobs();
    for (int frame = 0; frame < 10 && w.cardsDrawn() == 0; ++frame)
        w.qml.render();
    auto* sheet = w.sheet();
    if (!sheet || w.cardsDrawn() == 0) {
        state.SkipWithError("the sheet shows no cards");
        return;
    }
    double wall = 0, thread = 0;
    bool done = false;
    for (auto _ : state) {
        done = !done;
        const QString filter = done ? u"Done"_s : u"Open"_s;
        const auto step = timed(
            w, [&] { sheet->selectFilter(filter); },
            [&] { return sheet->filterText() == filter && w.cardsDrawn() > 0; });
        state.PauseTiming();
        if (!step) {
            state.SkipWithError("the filter shows no cards");
            return;
        }
        wall += step->wallMs;
        thread += step->threadMs;
        state.ResumeTiming();
    }
    report(state, wall, thread);
}
BENCHMARK(BM_SheetFilter)
    ->Name("SheetWindow/Filter")
    ->Arg(50)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    model::setLogSink(std::make_shared<QuietLog>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
