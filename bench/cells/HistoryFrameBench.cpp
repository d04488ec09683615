// The version history drawn offscreen over the fake server: the sheet's first frame over a scene's
// 60 versions (from its creation, through the versions' answer, to the frame with the runs drawn);
// a commit's changes with 5,000 changed cells opened under a version (the answer decoded and the
// frame with its first rows); and one scroll step of the sheet over those rows. Aims: under 50 ms,
// under 150 ms, under 16 ms.
#include "cells/detail/CellSheets.h"
#include "cells/history/CellTimelineModel.h"

#include "cells/support/CellStores.h"
#include "kit/KitFixture.h"
#include "support/WaitUntil.h"
#include "support/qml/QmlHarness.h"
#include "support/routes/CellSheetRoutes.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <chrono>
#include <string>

using namespace Qt::Literals::StringLiterals;
using namespace tarvik;
namespace json = boost::json;

namespace {

// 2026-12-20 09:00 UTC, after the versions below.
constexpr double kNow = 819450000.0;
// The sheet has the same 560 by 900 size as the harness windows below, so it fills the frame that
// is drawn.
const QString kSheet = u"import QtQuick\nimport Tarvik.Cells\n"
                       "CellTimelineSheet { width: 560; height: 900 }"_s;

// 60 versions in runs of six: one job's run, then a person's edits, in turn.
json::array sixtyVersions() {
    json::array versions;
    for (int i = 0; i < 60; ++i) {
        json::object v{{"ref", "h" + std::to_string(i)},
                       {"commit", "c" + std::to_string(i)},
                       {"time", "2026-12-19T10:00:00.000Z"},
                       {"actor", (i / 6) % 2 ? "ada lovelace" : "budget-bot"},
                       {"message", "Edit number " + std::to_string(i)},
                       {"hasContent", true}};
        // Even groups of six belong to a job, odd ones to a person. For i = 13, 13 / 6 is 2, so
        // the version gets job "j2" with status "done"; only the first group, i below 6, is
        // "running".
        if ((i / 6) % 2 == 0) {
            v["jobId"] = "j" + std::to_string(i / 6);
            v["jobTitle"] = "Refresh the forecast";
            v["jobStatus"] = i < 6 ? "running" : "done";
        }
        json::array changed;
        for (int c = 0; c < 6; ++c)
            changed.push_back({{"assetId", "a" + std::to_string(c)}, {"name", "Cell " + std::to_string(c)}});
        v["changed"] = std::move(changed);
        versions.push_back(std::move(v));
    }
    return versions;
}

// Builds the server's answer for a diff with the given number of changed cells, each with a value
// change, a two-line diff and an addition.
json::object bigDiff(int cells) {
    json::array changed;
    for (int i = 0; i < cells; ++i) {
        json::array lines{{{"type", "added"}, {"text", "| a | 1 |"}},
                          {{"type", "removed"}, {"text", "| a | 2 |"}}};
        changed.push_back(
            {{"assetId", "a" + std::to_string(i)},
             {"name", "Cell " + std::to_string(i)},
             {"type", "t"},
             {"widgetType", "table"},
             {"summary", "3 fields"},
             {"changes", json::array{{{"type", "changed"}, {"label", "Total"}, {"old", 3.0}, {"new", 4}},
                                     {{"type", "diff"}, {"label", "Rows"}, {"lines", lines}},
                                     {{"type", "added"}, {"label", "Notes"}}}}});
    }
    // "c0" is the commit of the first version in sixtyVersions() and the one the benchmarks pass
    // to toggleDiff, so the three have to agree.
    return {
        {"to", "c0"}, {"added", json::array{}}, {"removed", json::array{}}, {"changed", std::move(changed)}};
}

// Holds the stores with their fake server and puts them behind the process-wide CellSheets
// services. It has to outlive each sheet opened over it, as the models and services keep pointers
// into its stores.
struct HistoryStage {
    cells::testing::CellStores stores{model::TKDate::fromReference(kNow)};
    testing::CellSheetRoutes routes;
    HistoryStage() {
        routes.install(stores.server);
        // The same 60 versions answer each request, so each opening of the sheet loads equal data.
        routes.answer("sceneVersions", 200, json::object{{"versions", sixtyVersions()}});
        cells::CellSheetServices services;
        services.api = &stores.api;
        services.store = &stores.store;
        services.clock = &stores.clock;
        cells::CellSheets::instance().install(services);
    }
    // Clears the shared services, which would otherwise keep pointers to the stores destroyed
    // right after this.
    ~HistoryStage() { cells::CellSheets::instance().install(std::nullopt); }
};

// The history sheet opened in the program's window (one engine and window for every opening, as
// in the program), its versions in.
struct OpenSheet {
    // The QML root is given a pointer to this model, so the root has to go first; the destructor's
    // body runs before the members are destroyed and sees to that.
    cells::CellTimelineModel model;
    testing::QmlHarness& qml;
    QQuickItem* root = nullptr;
    OpenSheet(HistoryStage& stage, testing::QmlHarness& harness)
        : model(&stage.stores.api, &stage.stores.clock)
        , qml(harness) {
        model.setContext(u"s1"_s, std::nullopt);
        root = qml.create(kSheet, {{u"model"_s, QVariant::fromValue(&model)}});
    }
    // The benchmarks may already have destroyed the root with the timer paused, so destroyRoot has
    // to accept being called again.
    ~OpenSheet() { qml.destroyRoot(); }
    OpenSheet(const OpenSheet&) = delete;
    OpenSheet& operator=(const OpenSheet&) = delete;
    // False at once when the QML could not be created. Otherwise waits for both conditions: a
    // model that is not loading but has no clusters does not count as loaded.
    bool loaded() {
        return root && testing::waitUntil([&] { return !model.isLoading() && !model.clusters().isEmpty(); });
    }
};

// The kit, stage and harness are made once; the timed part starts with the model's construction
// and runs through the wait for the versions to the rendered frame.
void BM_HistoryFirstFrame(benchmark::State& state) {
    kit::testing::KitFixture kit;
    HistoryStage stage;
    testing::QmlHarness qml(QSize(560, 900));
    int runs = 0;
    for (auto _ : state) {
        OpenSheet sheet(stage, qml);
        if (!sheet.loaded()) {
            state.SkipWithError(sheet.qml.errors().isEmpty() ? "the versions never came"
                                                             : sheet.qml.errors().toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(sheet.qml.render());
        runs = int(sheet.model.clusters().size());
        state.PauseTiming();
        // Takes the item tree down off the clock. The model itself is destroyed at the end of the
        // iteration, after timing has resumed.
        sheet.qml.destroyRoot();
        state.ResumeTiming();
    }
    state.counters["runs"] = runs;
    state.counters["aim_ms"] = 50;
}
// Wall-clock time, because CPU time of this thread would miss what is spent waiting for the
// answer.
BENCHMARK(BM_HistoryFirstFrame)->Name("History/FirstFrame60")->Unit(benchmark::kMillisecond)->UseRealTime();

// The item named `name` in the tree under `item`.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
    // Depth first, the item itself before its children, so the first match in that order wins. It
    // follows visual children and must not be given null; no match gives null.
    if (item->objectName() == name)
        return item;
    for (auto* child : item->childItems())
        if (auto* found = findItem(child, name))
            return found;
    return nullptr;
}

// The opened diff's list once it holds every changed cell and has drawn its first rows.
QQuickItem* diffList(QQuickItem* root, int cells) {
    QQuickItem* list = nullptr;
    const bool shown = testing::waitUntil(
        [&] {
            // Looked up again at each check, since the list may not exist until the answer is in.
            list = findItem(root, u"diffRows"_s);
            // The count must equal cells exactly, so a list still being filled is not taken, and
            // both heights must be positive, which means that it has been laid out. After 60
            // seconds without this the result is null.
            return list && list->isVisible() && list->property("count").toInt() == cells &&
                   list->height() > 0 && list->property("contentHeight").toDouble() > 0;
        },
        std::chrono::seconds(60));
    return shown ? list : nullptr;
}

void BM_DiffOpenFirstFrame(benchmark::State& state) {
    kit::testing::KitFixture kit;
    HistoryStage stage;
    const int cells = int(state.range(0));
    stage.routes.answer("diff", 200, bigDiff(cells));
    testing::QmlHarness qml(QSize(560, 900));
    for (auto _ : state) {
        // Opening the sheet and drawing its versions is set-up here; timing covers the span from
        // toggleDiff to the frame with the changes.
        state.PauseTiming();
        OpenSheet sheet(stage, qml);
        if (!sheet.loaded()) {
            state.SkipWithError("the versions never came");
            return;
        }
        sheet.qml.render();
        state.ResumeTiming();
        sheet.model.toggleDiff(u"c0"_s);
        if (!diffList(sheet.root, cells)) {
            state.SkipWithError("the changes never came");
            return;
        }
        benchmark::DoNotOptimize(sheet.qml.render());
        state.PauseTiming();
        sheet.qml.destroyRoot();
        state.ResumeTiming();
    }
    state.counters["cells"] = cells;
    state.counters["aim_ms"] = 150;
}
BENCHMARK(BM_DiffOpenFirstFrame)
    ->Name("History/DiffOpenFirstFrame")
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One sheet with its diff open serves all iterations, so only the scrolling is timed.
void BM_DiffScrollStep(benchmark::State& state) {
    kit::testing::KitFixture kit;
    HistoryStage stage;
    const int cells = int(state.range(0));
    stage.routes.answer("diff", 200, bigDiff(cells));
    testing::QmlHarness qml(QSize(560, 900));
    OpenSheet sheet(stage, qml);
    if (!sheet.loaded()) {
        state.SkipWithError("the versions never came");
        return;
    }
    sheet.model.toggleDiff(u"c0"_s);
    auto* list = diffList(sheet.root, cells);
    if (!list) {
        state.SkipWithError("the changes never came");
        return;
    }
    // Two lists are involved: "diffRows" shows that the changes are in, while this outer list is
    // the one that gets scrolled.
    auto* sheetList = findItem(sheet.root, u"timelineList"_s);
    if (!sheetList) {
        state.SkipWithError("no list");
        return;
    }
    sheet.qml.render();
    // Wheel steps down the sheet over the changes, back to the top at the end.
    double y = 0;
    double worst = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        // The largest contentY, worked out anew in each step because the content height can change
        // as rows are made.
        const double end = sheetList->property("contentHeight").toDouble() - sheetList->height();
        // With a content height of 5000 and a view of 900, end is 4100: y goes from 3960 to 4080,
        // and the next step would be 4200, so it returns to 0. If the content fits the view, y
        // stays at 0.
        y = y + 120 > end ? 0 : y + 120;
        sheetList->setProperty("contentY", y);
        // Lets the events caused by the move run before the frame is drawn, and counts them in the
        // step.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(sheet.qml.render());
        // Keeps the slowest single step, which the benchmark's average would hide; the jump back
        // to the top is included.
        worst = std::max(
            worst,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    state.counters["cells"] = cells;
    state.counters["worst_ms"] = worst;
    state.counters["aim_ms"] = 16;
}
// At least one second of steps, so that the worst step is picked from many: at 16 ms each, about
// 60.
BENCHMARK(BM_DiffScrollStep)
    ->Name("History/DiffScrollStep")
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();

} // namespace
