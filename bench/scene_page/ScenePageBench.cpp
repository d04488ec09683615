// An open scene page while someone else edits one of its cells. The page shows a scene of 5,000
// cells of mixed kinds (and one of 5) in its grid, drawn offscreen the way the window draws it
// (the page's section list and every section). Each step is one remote edit as the event stream
// brings it: a delta answer with one changed cell merged into the held scene and committed by the
// store, the page and its grid sections following the new revision, the events that leaves (the
// sections' rebuilds, the disk copy's hand-over to the worker), and the frame after. The step's
// window-thread time is reported whole and by phase; tiles made after the frame (none for one edited
// cell) are counted apart, as is the disk copy's write on the worker, which is let finish between
// steps.
#include "support/MemoryStore.h"
#include "support/SceneAnswer.h"

#include "kit/KitFixture.h"
#include "scene/grid/AssetGridSectionModel.h"
#include "scene/page/ScenePageModel.h"
#include "scene/screens/GridFixture.h"
#include "support/qml/QmlHarness.h"

#include "api/fetch/AppliedFetch.h"
#include "api/wire/FetchPayload.h"
#include "model/coding/CodingJSON.h"
#include "model/core/Log.h"
#include "services/jobs/JobsService.h"
#include "shell/navigation/NavigationCoordinator.h"
#include "store/drafts/ComposerDraftSaver.h"
#include "store/drafts/ComposerDraftStore.h"
#include "store/state/SceneMerge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

using namespace tarvik;
using namespace Qt::Literals::StringLiterals;

namespace {

namespace json = boost::json;

const QString kScene = u"s1"_s;
constexpr QSize kWindow(1200, 900);

// The page's scrolling content, as the scene page lays it out.
const QString kContent = uR"(import QtQuick
import Tarvik.Scene
SceneContentList {})"_s;

struct QuietLog final : model::LogSink {
    void write(const model::LogEntry&) override {}
};

api::AppliedFetch answer(bool snapshot, const json::array& cells, int round) {
    return bench::sceneAnswer(snapshot, cells, "h-" + std::to_string(round));
}

// The store holding the scene, and a scene page over it with the services the application gives
// it. The page's own scene load finds the scene held already; no stream is connected (the edits
// come in as the stream's loads would bring them).
struct Stage : bench::MemoryStore {
    services::JobsService jobs{api};
    store::ComposerDraftStore drafts{shared, clock, [] { return std::optional<QString>(); }};
    store::ComposerDraftSaver saver{drafts, clock};
    shell::NavigationCoordinator navigation{app, clock};
    std::unique_ptr<scene::ScenePageModel> page;

    explicit Stage(const json::array& cells) {
        const api::AppliedFetch first = answer(true, cells, 0);
        auto held = store::mergeFetchedScene(std::nullopt, *first.scene, first, {}, {}, model::TKDate{});
        store.applySceneState(kScene, std::move(held.state), u"first-load"_s);
    }

    void openPage() {
        scene::ScenePageServices services{store,
                                          api,
                                          jobs,
                                          auth,
                                          cache,
                                          drafts,
                                          saver,
                                          navigation,
                                          clock,
                                          nullptr,
                                          nullptr,
                                          {},
                                          [](QString) -> QCoro::Task<void> { co_return; }};
        page = std::make_unique<scene::ScenePageModel>(std::move(services), scene::ScenePageHost{});
        page->setSceneId(kScene);
        page->appear();
    }

    // Lets the disk copy's writes queued so far end (the worker keeps them in order).
    void drainDiskWrites() { QCoro::waitFor(cache.loadSceneFull(u"none"_s)); }
};

void remoteEdit(benchmark::State& state) {
    kit::testing::KitFixture kit;
    const int count = int(state.range(0));
    const json::array cells = testing::mixedKindCellObjects(count);
    Stage stage(cells);
    // The time the page takes for a revision: from the store's signal (this receiver is the first)
    // to the end of the commit.
    QElapsedTimer phase, whole;
    double commitStart = 0;
    QObject::connect(&stage.store, &store::DataStore::revisionChanged, &stage.store,
                     [&] { commitStart = double(whole.nsecsElapsed()) / 1e6; });
    stage.openPage();
    testing::QmlHarness qml(kWindow);
    qml.engine().setIncubationController(qml.window().incubationController());
    QQuickItem* content = qml.create(kContent, {{u"page"_s, QVariant::fromValue(stage.page.get())}});
    if (!content || stage.page->isLoading() || stage.page->enrichedAssets().size() != std::size_t(count)) {
        state.SkipWithError(content ? "the page did not open the scene" : qml.errors().toStdString().c_str());
        return;
    }
    qml.render();
    qml.renderUntilIncubated();
    stage.drainDiskWrites();

    // The edited cell is the scene's first one.
    json::object edited = cells.at(0).as_object();
    const std::string name(edited.at("name").as_string());
    double mergeMs = 0, commitMs = 0, pageMs = 0, eventsMs = 0, frameMs = 0, worstMs = 0, stepsOver16ms = 0;
    double lateFrames = 0;
    const bool printSteps = !qEnvironmentVariableIsEmpty("TARVIK_BENCH_STEPS");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        edited["name"] = name + " (" + std::to_string(round) + ")";
        const api::AppliedFetch delta = answer(false, json::array{edited}, round);
        state.ResumeTiming();

        whole.start();
        phase.start();
        auto merged = store::mergeFetchedScene(*stage.store.state(kScene), *delta.scene, delta, {}, {},
                                               model::TKDate{});
        const double stepMergeMs = double(phase.nsecsElapsed()) / 1e6;
        phase.start();
        stage.store.applySceneState(kScene, std::move(merged.state), merged.reason);
        const double stepCommitMs = double(phase.nsecsElapsed()) / 1e6;
        phase.start();
        QCoreApplication::processEvents();
        const double stepEventsMs = double(phase.nsecsElapsed()) / 1e6;
        phase.start();
        benchmark::DoNotOptimize(qml.render());
        const double stepFrameMs = double(phase.nsecsElapsed()) / 1e6;
        const double stepMs = double(whole.nsecsElapsed()) / 1e6;

        state.PauseTiming();
        mergeMs += stepMergeMs;
        commitMs += stepCommitMs;
        const double stepPageMs = stepMergeMs + stepCommitMs - commitStart;
        pageMs += stepPageMs;
        eventsMs += stepEventsMs;
        frameMs += stepFrameMs;
        worstMs = std::max(worstMs, stepMs);
        if (stepMs > 16.0)
            ++stepsOver16ms;
        if (printSteps)
            std::fprintf(stderr,
                         "edit %3d: %6.2f ms (merge %6.2f, commit %6.2f of which page %6.2f, events %6.2f, "
                         "frame %6.2f)\n",
                         round, stepMs, stepMergeMs, stepCommitMs, stepPageMs, stepEventsMs, stepFrameMs);
        const auto& shown = stage.page->enrichedAssets();
        const QString newName = QString::fromStdString(name + " (" + std::to_string(round) + ")");
        if (!merged.reason || shown.size() != std::size_t(count) ||
            std::none_of(shown.begin(), shown.end(),
                         [&](const model::Asset& c) { return c.id == u"cell-0"_s && c.name == newName; })) {
            state.SkipWithError("the page does not show the edit");
            return;
        }
        lateFrames += qml.renderUntilIncubated();
        stage.drainDiskWrites();
        state.ResumeTiming();
    }
    const double steps = double(state.iterations());
    state.counters["cells"] = count;
    state.counters["merge_ms"] = mergeMs / steps;
    state.counters["commit_ms"] = commitMs / steps;
    state.counters["page_ms"] = pageMs / steps;
    state.counters["events_ms"] = eventsMs / steps;
    state.counters["frame_ms"] = frameMs / steps;
    state.counters["worst_ms"] = worstMs;
    state.counters["steps_over_16ms"] = stepsOver16ms;
    state.counters["late_frames"] = lateFrames / steps;
    state.counters["aim_ms"] = 16;
    qml.destroyRoot();
}

void BM_RemoteCellEdit(benchmark::State& state) {
    remoteEdit(state);
}
BENCHMARK(BM_RemoteCellEdit)->Arg(5)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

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
