// An open scene page while someone else changes its cells. The page shows a scene of 5,000 cells
// of mixed kinds (and one of 5) in its grid, drawn offscreen the way the window draws it (the page's
// section list and every section). Each step is one remote change as the event stream brings it: a
// delta answer that changes, adds, removes or moves one cell, merged into the held scene and
// committed by the store, the page and its grid sections following the new revision, the events
// that leaves (the sections' rebuilds, the disk copy's hand-over to the worker), and the frame
// after. The step's window-thread time is reported whole and by phase; tiles made after the frame
// are counted apart, as is the disk copy's write on the worker, which is let finish between steps.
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
#include "navigation/NavigationCoordinator.h"
#include "services/jobs/JobsService.h"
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

api::AppliedFetch answer(bool snapshot, json::array cells, int round, json::array removed = {}) {
    return bench::sceneAnswer(snapshot, std::move(cells), "h-" + std::to_string(round), std::move(removed));
}

// The store holding the scene, and a scene page over it with the services the application gives
// it. The page's own scene load finds the scene held already; no stream is connected (the edits
// come in as the stream's loads would bring them).
struct Stage : bench::MemoryStore {
    services::JobsService jobs{api};
    store::ComposerDraftStore drafts{shared, clock, [] { return std::optional<QString>(); }};
    store::ComposerDraftSaver saver{drafts, clock};
    navigation::NavigationCoordinator navigation{app, clock};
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

// What a step's delta does: a new value of the first tile of the grid (its name), a new cell at the
// top of the grid, the first tile removed, or the first tile moved to the end of the grid's larger
// tiles and back (every other step). A step that adds or removes is undone by an untimed delta
// after it, so that every step starts from the same scene.
enum class Change { edit, add, remove, move };

struct Timings {
    double merge = 0, commit = 0, events = 0, frame = 0, whole = 0;
};

void remoteChange(benchmark::State& state, Change change) {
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

    // One delta as the stream brings it: merged, committed, the events it leaves, and the frame.
    int round = 0;
    const auto apply = [&](json::array changed, json::array removed) {
        ++round;
        const api::AppliedFetch delta = answer(false, std::move(changed), round, std::move(removed));
        Timings t;
        whole.start();
        phase.start();
        auto merged = store::mergeFetchedScene(*stage.store.state(kScene), *delta.scene, delta, {}, {},
                                               model::TKDate{});
        t.merge = double(phase.nsecsElapsed()) / 1e6;
        phase.start();
        stage.store.applySceneState(kScene, std::move(merged.state), merged.reason);
        t.commit = double(phase.nsecsElapsed()) / 1e6;
        phase.start();
        QCoreApplication::processEvents();
        t.events = double(phase.nsecsElapsed()) / 1e6;
        phase.start();
        benchmark::DoNotOptimize(qml.render());
        t.frame = double(phase.nsecsElapsed()) / 1e6;
        t.whole = double(whole.nsecsElapsed()) / 1e6;
        return t;
    };
    const auto shows = [&](const QString& id, const QString& name = {}) {
        const auto& shown = stage.page->enrichedAssets();
        return std::any_of(shown.begin(), shown.end(), [&](const model::Asset& c) {
            return c.id == id && (name.isEmpty() || c.name == name);
        });
    };
    const auto firstTile = [&] {
        auto* section = stage.page->sections()->sectionModel(u"cells"_s);
        return section && section->grid()->rowCount() > 0 ? section->grid()->idAt(0) : QString();
    };

    // The first tile of the grid is the scene's first cell.
    const json::object first = cells.at(0).as_object();
    const std::string name(first.at("name").as_string());
    double mergeMs = 0, commitMs = 0, pageMs = 0, eventsMs = 0, frameMs = 0, worstMs = 0, stepsOver16ms = 0;
    double lateFrames = 0;
    const bool printSteps = !qEnvironmentVariableIsEmpty("TARVIK_BENCH_STEPS");
    for (auto _ : state) {
        state.PauseTiming();
        json::object cell = first;
        json::array removed;
        QString added;
        switch (change) {
        case Change::edit:
            cell["name"] = name + " (" + std::to_string(round + 1) + ")";
            break;
        case Change::add:
            cell["id"] = "added-" + std::to_string(round + 1);
            cell["name"] = "Added " + std::to_string(round + 1);
            cell["viewConfig"].as_object()["sortOrder"] = -1;
            added = QString::fromStdString(std::string(cell["id"].as_string()));
            break;
        case Change::remove:
            removed.emplace_back(first.at("id"));
            break;
        case Change::move:
            if (firstTile() == u"cell-0"_s)
                cell["viewConfig"].as_object()["sortOrder"] = count;
            break;
        }
        json::array changed;
        if (change != Change::remove)
            changed.push_back(cell);
        state.ResumeTiming();

        const Timings t = apply(std::move(changed), std::move(removed));

        state.PauseTiming();
        mergeMs += t.merge;
        commitMs += t.commit;
        const double stepPageMs = t.merge + t.commit - commitStart;
        pageMs += stepPageMs;
        eventsMs += t.events;
        frameMs += t.frame;
        worstMs = std::max(worstMs, t.whole);
        if (t.whole > 16.0)
            ++stepsOver16ms;
        if (printSteps)
            std::fprintf(stderr,
                         "step %3d: %6.2f ms (merge %6.2f, commit %6.2f of which page %6.2f, events %6.2f, "
                         "frame %6.2f)\n",
                         round, t.whole, t.merge, t.commit, stepPageMs, t.events, t.frame);
        bool shown = false;
        switch (change) {
        case Change::edit:
            shown = shows(u"cell-0"_s, QString::fromStdString(std::string(cell["name"].as_string())));
            break;
        case Change::add:
            shown = shows(added) && firstTile() == added;
            break;
        case Change::remove:
            shown = !shows(u"cell-0"_s) && firstTile() != u"cell-0"_s;
            break;
        case Change::move:
            shown = (firstTile() == u"cell-0"_s) == (cell["viewConfig"].as_object()["sortOrder"] == 0);
            break;
        }
        const std::size_t size = stage.page->enrichedAssets().size();
        if (!shown || size != std::size_t(change == Change::add      ? count + 1
                                          : change == Change::remove ? count - 1
                                                                     : count)) {
            state.SkipWithError("the page does not show the change");
            return;
        }
        lateFrames += qml.renderUntilIncubated();
        // The scene as it was, for the next step.
        if (change == Change::add)
            apply({}, json::array{json::string(added.toStdString())});
        else if (change == Change::remove)
            apply(json::array{first}, {});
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
    remoteChange(state, Change::edit);
}
void BM_RemoteCellAdd(benchmark::State& state) {
    remoteChange(state, Change::add);
}
void BM_RemoteCellRemove(benchmark::State& state) {
    remoteChange(state, Change::remove);
}
void BM_RemoteCellMove(benchmark::State& state) {
    remoteChange(state, Change::move);
}
BENCHMARK(BM_RemoteCellEdit)->Arg(5)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();
BENCHMARK(BM_RemoteCellAdd)->Arg(5)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();
BENCHMARK(BM_RemoteCellRemove)
    ->Arg(5)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->UseRealTime();
BENCHMARK(BM_RemoteCellMove)->Arg(5)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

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
