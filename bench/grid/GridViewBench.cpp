// The grid section drawn offscreen over a scene of thousands of cells: the first frame (model,
// layout, delegates for the window, one render) and one scroll step of a screen's height (the
// window moves, delegates are handed to the tiles that entered, one render), with every tile made
// inside the step, and as the application's window makes them (between frames). Two scenes: cells
// of mixed kinds and sizes, and one of charts and tables only (the widget views that cost the most
// to make and draw). A third of 500 to-do lists is drawn twice: by the application's list view and,
// with the world's flag on, by the Panewright list module. 500 notes are drawn as note tiles.
//
// The BM_SceneSection* figures draw the section as the scene page does, inside its own section (the
// layer's background and stripes, the drop target, the heading) over cells of every payload kind,
// and scroll it by a wheel's small steps as well as by pages, counting the steps that miss a 16 ms
// frame; the *PauseFrame ones rest between steps, as a reader does.
#include "kit/KitFixture.h"
#include "model/coding/CodingJSON.h"
#include "scene/grid/AssetGridSectionModel.h"
#include "scene/screens/GridFixture.h"
#include "support/qml/QmlHarness.h"
#include "widgets/text/LaidLine.h"
#include "widgets/text/LaidText.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGNode>
#include <benchmark/benchmark.h>

#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using tarvik::scene::grid::AssetGridSectionModel;

namespace {

const QString kPage = tarvik::testing::gridPageQml();

// The scene page's scroll view around one section of the personal layer.
const QString kScenePage = uR"(import QtQuick
import Tarvik.Scene
Flickable {
    id: scroll
    required property AssetGridSectionModel section
    contentWidth: width
    contentHeight: content.implicitHeight + 32
    SceneSection {
        id: content
        y: 16
        width: scroll.width
        page: null
        section: scroll.section
        key: "layer:l-personal"
        kind: "layer"
        layerKind: "personal"
        acceptsDrop: true
        dropLayer: "l-personal"
        scrollArea: scroll
    }
})"_s;

// A wheel's notch moves the page by about this much per frame.
constexpr double kWheelStep = 60;

constexpr QSize kWindow(1200, 900);

using CellMaker = std::vector<tarvik::model::Asset> (*)(int);

// To-do lists in 4×2 tiles (medium): six items with toggles, badges and a subtitle, and quick add.
std::vector<tarvik::model::Asset> listCells(int count) {
    const std::string list = R"("widgetData": {"type": "list", "title": "Chores", "totalItems": 12, "items": [
        {"title": "Water the plants", "externalId": "t1", "icon": "circle", "subtitle": "Kitchen",
         "badge": {"text": "Home", "color": "3FB950"},
         "actions": [{"id": "todolist_toggle", "name": "Done", "icon": "checkmark"}]},
        {"title": "Book the dentist", "externalId": "t2", "icon": "circle", "unread": true,
         "badge": {"text": "Due", "date": "2026-12-30T09:00:00Z", "color": "D1242F"},
         "actions": [{"id": "todolist_toggle", "name": "Done", "icon": "checkmark"}]},
        {"title": "Renew the insurance", "externalId": "t3", "icon": "checkmark.circle.fill", "detail": "3 quotes"},
        {"title": "Take out the bins", "externalId": "t4", "icon": "circle"},
        {"title": "Call grandma", "externalId": "t5", "icon": "circle"},
        {"title": "Pay the rent", "externalId": "t6", "icon": "circle"}]})";
    std::vector<tarvik::model::Asset> out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const std::string json = R"({"id": "cell-)" + std::to_string(i) + R"(", "name": "List )" +
                                 std::to_string(i) +
                                 R"(", "createdAt": "2026-01-01T00:00:00.000Z", "type": "tarvik/todolist",
            "viewConfig": {"widgetSize": 4, "widgetRows": 2, "sortOrder": )" +
                                 std::to_string(i) + "}, " + list + "}";
        out.push_back(tarvik::model::sharedJSONDecoder().decode<tarvik::model::Asset>(json));
    }
    return out;
}

// Icon-sized cells of a few kinds, each its own symbol and colour: the scene's icon tiles (a chip
// with its shadow, and the name under it).
std::vector<tarvik::model::Asset> iconCells(int count) {
    const char* symbols[] = {"doc.text", "sparkles", "calendar", "folder.fill", "globe", "bolt.fill"};
    const char* colours[] = {"4285F4", "F85149", "3FB950", "D29922", "A371F7", "8B949E"};
    std::vector<tarvik::model::Asset> out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        const std::string json =
            R"({"id": "cell-)" + n + R"(", "name": "Cell )" + n +
            R"(", "createdAt": "2026-01-01T00:00:00.000Z", "type": "bench/icon", "icon": ")" +
            symbols[i % 6] + R"(", "color": ")" + colours[i % 5] +
            R"(", "viewConfig": {"widgetSize": 1, "widgetRows": 1, "sortOrder": )" + n + "}}";
        out.push_back(tarvik::model::sharedJSONDecoder().decode<tarvik::model::Asset>(json));
    }
    return out;
}

// Notes in 2×2 tiles (small), each a heading, paragraphs with inline styling and a link, a list, a
// quote and a code block: the note tile's markdown blocks. Each note's text is its own (its number in
// the heading and the first paragraph), so no note is drawn from another's blocks.
std::vector<tarvik::model::Asset> noteCells(int count) {
    std::vector<tarvik::model::Asset> out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        const std::string note =
            R"("widgetData": {"type": "document", "content": "# Standup notes )" + n +
            R"(\nThe beta opens on **Monday** for the first *)" + n +
            R"(* teams, see [the plan](https://example.org/plan).\n\n## Open items\n- Pricing page copy\n- Support rota for `eu-west`\n- Status page\n\n> Ship small, ship often.\n\n1. Freeze\n2. Tag\n\n```sh\nmake release\n```\n\nA last paragraph that runs long enough to wrap onto a second line of the tile."})";
        const std::string json = R"({"id": "cell-)" + n + R"(", "name": "Note )" + n +
                                 R"(", "createdAt": "2026-01-01T00:00:00.000Z", "type": "tarvik/note",
            "viewConfig": {"widgetSize": 2, "widgetRows": 2, "sortOrder": )" +
                                 n + "}, " + note + "}";
        out.push_back(tarvik::model::sharedJSONDecoder().decode<tarvik::model::Asset>(json));
    }
    return out;
}

// The open world's flags: the list module on or off.
QVariant worldFlags(bool moduleList) {
    return QVariantMap{{u"panewrightListRenderer"_s, moduleList}};
}

void firstFrame(benchmark::State& state, CellMaker make, bool moduleList = false,
                const QString& pageQml = kPage) {
    tarvik::kit::testing::KitFixture kit;
    const auto cells = make(int(state.range(0)));
    int delegates = 0;
    for (auto _ : state) {
        AssetGridSectionModel section;
        section.setWorldFlags(worldFlags(moduleList));
        section.setAssets(cells);
        tarvik::testing::QmlHarness qml(kWindow);
        QQuickItem* page = qml.create(pageQml, {{u"section"_s, QVariant::fromValue(&section)}});
        if (!page) {
            state.SkipWithError(qml.errors().toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(qml.render());
        delegates = section.window()->rowCount();
    }
    state.counters["cells"] = double(state.range(0));
    state.counters["delegates"] = delegates;
}

// Scrolls the page one screen at a time, back and forth. With `asApplication` the engine makes
// asynchronous tiles the way the application's window does (in slices between frames), so a step
// is one frame and the tiles it brought may arrive in the frames after it; without it every tile is
// made inside the step (the harness's engine has no incubation controller). Before the first step
// the page rests once after opening (untimed), as a user looks at it before the first key: the
// steps time what a user meets, not the opening's leftovers.
//
// With `pause`, a user pauses between steps: after each step the frames go on until the program
// has nothing left to do (tiles it makes or hands over ahead of the visible part, between frames, and
// the script heap it collects once still).
// Those frames are not part of the step's time; their count and the longest are reported.
struct Scroll {
    double step = 0; // pixels per step; 0: the window's height
    QString pageQml = kPage;
    bool pause = false;
};

// With TARVIK_BENCH_STEPS set, what each step holds, one line of key=value pairs a step: the frames
// drawn and their sync and render times (the window's own frame while events are handled, or the
// grab's), the thread's processor time against the clock's, page faults and switches away from the
// thread, the script engine's collections inside it (their mark and sweep times, from its
// allocator's log), the one-line texts laid out anew, and the rows made, handed over, dropped,
// told of other roles and handed to a cell of another kind. Off, none of it is set up.

// The script engine's collections, counted from its allocator's log while a probe lives.
struct Collections {
    int count = 0;
    double markMs = 0;
    double sweepMs = 0;
    int unmanaged = 0; // of them, those the unmanaged heap's limit set off
};

struct StepProbe {
    static inline Collections s_collections;
    static inline QtMessageHandler s_previous = nullptr;

    static void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (context.category && qstrcmp(context.category, "qt.qml.gc.allocatorStats") == 0) {
            const auto millis = [&](const QString& lead) {
                return message.mid(lead.size()).trimmed().section(u' ', 0, 0).toDouble() / 1000;
            };
            if (message.startsWith(u"========== GC"_s))
                ++s_collections.count;
            else if (message.startsWith(u"Marked object in"_s))
                s_collections.markMs += millis(u"Marked object in"_s);
            else if (message.startsWith(u"Sweeped object in"_s))
                s_collections.sweepMs += millis(u"Sweeped object in"_s);
            else if (message.startsWith(u"triggered by unmanaged heap"_s))
                ++s_collections.unmanaged;
            return;
        }
        if (context.category && qstrncmp(context.category, "qt.qml.gc", 9) == 0)
            return;
        if (s_previous)
            s_previous(type, context, message);
    }

    StepProbe() {
        QLoggingCategory::setFilterRules(u"qt.qml.gc.allocatorStats.debug=true"_s);
        s_previous = qInstallMessageHandler(onMessage);
    }
    ~StepProbe() {
        qInstallMessageHandler(s_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    StepProbe(const StepProbe&) = delete;
    StepProbe& operator=(const StepProbe&) = delete;

    // Hooks the frame's parts of `window` (direct connections: the software loop draws on this
    // thread), whether the window's own frame draws them while events are handled or a grab does.
    void watch(QQuickWindow& window) {
        m_clock.start();
        const auto begin = [this] { m_partFrom = sinceStart(); };
        const auto end = [this](double& sum) { return [this, &sum] { sum += sinceStart() - m_partFrom; }; };
        QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window, begin, Qt::DirectConnection);
        QObject::connect(&window, &QQuickWindow::afterSynchronizing, &window, end(m_syncMs),
                         Qt::DirectConnection);
        QObject::connect(&window, &QQuickWindow::beforeRendering, &window, begin, Qt::DirectConnection);
        QObject::connect(&window, &QQuickWindow::afterRendering, &window, end(m_renderMs),
                         Qt::DirectConnection);
        QObject::connect(
            &window, &QQuickWindow::afterRendering, &window, [this] { ++m_frames; }, Qt::DirectConnection);
    }

    struct Mark {
        double cpuMs = 0;
        long minflt = 0, majflt = 0, nvcsw = 0, nivcsw = 0;
        Collections collections;
        qint64 lineMisses = 0;
        qint64 textMisses = 0;
        double syncMs = 0, renderMs = 0;
        int frames = 0;
    };
    Mark now() const {
        Mark m;
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        m.cpuMs = double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
        rusage use{};
        getrusage(RUSAGE_THREAD, &use);
        m.minflt = use.ru_minflt;
        m.majflt = use.ru_majflt;
        m.nvcsw = use.ru_nvcsw;
        m.nivcsw = use.ru_nivcsw;
        m.collections = s_collections;
        m.lineMisses = tarvik::widgets::laidLineCacheStats().misses;
        m.textMisses = tarvik::widgets::laidTextCacheStats().misses;
        m.syncMs = m_syncMs;
        m.renderMs = m_renderMs;
        m.frames = m_frames;
        return m;
    }

    // One line of key=value pairs for the step from `before` to now.
    void print(int index, double y, double stepMs, double scrollMs, double eventsMs, double frameMs,
               const Mark& before, double made, double handed, double dropped, double roled,
               double switched) const {
        const Mark after = now();
        std::fprintf(stderr,
                     "step=%d y=%.0f ms=%.3f cpu=%.3f scroll=%.3f events=%.3f frame=%.3f frames=%d "
                     "sync=%.3f render=%.3f gc=%d gcmark=%.3f gcsweep=%.3f gcunmanaged=%d "
                     "minflt=%ld majflt=%ld vcsw=%ld ivcsw=%ld lines=%lld texts=%lld made=%g handed=%g "
                     "dropped=%g roled=%g switched=%g\n",
                     index, y, stepMs, after.cpuMs - before.cpuMs, scrollMs, eventsMs, frameMs,
                     after.frames - before.frames, after.syncMs - before.syncMs,
                     after.renderMs - before.renderMs, after.collections.count - before.collections.count,
                     after.collections.markMs - before.collections.markMs,
                     after.collections.sweepMs - before.collections.sweepMs,
                     after.collections.unmanaged - before.collections.unmanaged, after.minflt - before.minflt,
                     after.majflt - before.majflt, after.nvcsw - before.nvcsw, after.nivcsw - before.nivcsw,
                     static_cast<long long>(after.lineMisses - before.lineMisses),
                     static_cast<long long>(after.textMisses - before.textMisses), made, handed, dropped,
                     roled, switched);
    }

  private:
    double sinceStart() const { return double(m_clock.nsecsElapsed()) / 1e6; }

    QElapsedTimer m_clock;
    double m_partFrom = 0, m_syncMs = 0, m_renderMs = 0;
    int m_frames = 0;
};

void scrollSteps(benchmark::State& state, bool asApplication, CellMaker make, bool moduleList = false,
                 const Scroll& scroll = {}) {
    tarvik::kit::testing::KitFixture kit;
    // With TARVIK_BENCH_STEPS set, each step's parts and the tiles it made are printed as it ends.
    const bool printSteps = !qEnvironmentVariableIsEmpty("TARVIK_BENCH_STEPS");
    bool slowSteps = false;
    const double slowStepMs = qEnvironmentVariable("TARVIK_BENCH_SLOW_STEPS").toDouble(&slowSteps);
    std::optional<StepProbe> probe;
    if (printSteps)
        probe.emplace(); // before the harness, whose message capture passes the log on to it
    AssetGridSectionModel section;
    section.setWorldFlags(worldFlags(moduleList));
    section.setAssets(make(int(state.range(0))));
    tarvik::testing::QmlHarness qml(kWindow);
    if (probe)
        probe->watch(qml.window());
    if (asApplication)
        qml.engine().setIncubationController(qml.window().incubationController());
    QQuickItem* page = qml.create(scroll.pageQml, {{u"section"_s, QVariant::fromValue(&section)}});
    if (!page) {
        state.SkipWithError(qml.errors().toStdString().c_str());
        return;
    }
    const auto busy = [&] {
        return qml.incubating() > 0 || section.window()->pendingCount() > 0 ||
               section.window()->restPending();
    };
    qml.render();
    qml.renderUntilIncubated();
    // A user looks at the page a while before the first key (opening takes hundreds of ms): the
    // frames go on until the program has nothing left to do, as after a pause, so the first steps
    // meet what is left of the opening as a user does (its script garbage collected while still).
    for (int frames = 0; busy() && frames < 1000; ++frames)
        qml.render();
    const double step = scroll.step > 0 ? scroll.step : kWindow.height();
    const double bottom = page->property("contentHeight").toDouble() - step;
    double y = 0;
    double direction = 1;
    // Where a step's time goes: the scroll itself (window, band, delegates handed over or made),
    // the events it leaves (the window's own frame, tiles made between frames), and the frame.
    double scrollMs = 0, eventsMs = 0, frameMs = 0;
    double lateFrames = 0;
    double worstMs = 0;
    double stepsOver16ms = 0;
    // Lines and wrapped texts laid out inside the steps (not found in the shared caches).
    double lineMisses = 0;
    double textMisses = 0;
    QElapsedTimer phase;
    QElapsedTimer whole;
    // Delegates the window made and dropped while scrolling (each made one builds its whole tile).
    double made = 0, dropped = 0, handed = 0, roled = 0;
    QObject::connect(section.window(), &QAbstractItemModel::rowsInserted,
                     [&made](const QModelIndex&, int first, int last) { made += last - first + 1; });
    // A row handed to another tile is told with no roles; a tile's band states with theirs.
    QObject::connect(
        section.window(), &QAbstractItemModel::dataChanged,
        [&handed, &roled](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
            (roles.isEmpty() ? handed : roled) += last.row() - first.row() + 1;
        });
    double pauseFrames = 0, worstPauseFrameMs = 0;
    QObject::connect(section.window(), &QAbstractItemModel::rowsRemoved,
                     [&dropped](const QModelIndex&, int first, int last) { dropped += last - first + 1; });
    // Rows handed to a cell of another key (tile or payload kind): their delegates build the views
    // of the new kind. Each row's key is followed as rows come, go and are handed over.
    double switched = 0;
    std::vector<int> rowKeys;
    const auto keyOfRow = [&section](int row) {
        const int gridRow = section.grid()->rowOf(section.window()->ids().value(row));
        return gridRow < 0 ? -1 : section.grid()->reuseKeyAt(gridRow);
    };
    for (int row = 0; row < section.window()->rowCount(); ++row)
        rowKeys.push_back(keyOfRow(row));
    QObject::connect(section.window(), &QAbstractItemModel::rowsInserted,
                     [&rowKeys, keyOfRow](const QModelIndex&, int first, int last) {
                         for (int row = first; row <= last; ++row)
                             rowKeys.insert(rowKeys.begin() + row, keyOfRow(row));
                     });
    QObject::connect(section.window(), &QAbstractItemModel::rowsRemoved,
                     [&rowKeys](const QModelIndex&, int first, int last) {
                         rowKeys.erase(rowKeys.begin() + first, rowKeys.begin() + last + 1);
                     });
    QObject::connect(section.window(), &QAbstractItemModel::dataChanged,
                     [&rowKeys, &switched, keyOfRow](const QModelIndex& first, const QModelIndex& last,
                                                     const QList<int>& roles) {
                         if (!roles.isEmpty())
                             return;
                         for (int row = first.row(); row <= last.row(); ++row) {
                             const int key = keyOfRow(row);
                             if (rowKeys[std::size_t(row)] != key)
                                 ++switched;
                             rowKeys[std::size_t(row)] = key;
                         }
                     });
    int stepIndex = 0;
    for (auto _ : state) {
        const double madeBefore = made, handedBefore = handed, droppedBefore = dropped, roledBefore = roled,
                     switchedBefore = switched;
        const StepProbe::Mark before = probe ? probe->now() : StepProbe::Mark{};
        const qint64 missesBefore = tarvik::widgets::laidLineCacheStats().misses;
        const qint64 textMissesBefore = tarvik::widgets::laidTextCacheStats().misses;
        y += direction * step;
        if (y >= bottom || y <= 0)
            direction = -direction;
        whole.start();
        phase.start();
        page->setProperty("contentY", y);
        const double stepScrollMs = double(phase.nsecsElapsed()) / 1e6;
        phase.start();
        QCoreApplication::processEvents();
        const double stepEventsMs = double(phase.nsecsElapsed()) / 1e6;
        phase.start();
        benchmark::DoNotOptimize(qml.render());
        const double stepFrameMs = double(phase.nsecsElapsed()) / 1e6;
        scrollMs += stepScrollMs;
        eventsMs += stepEventsMs;
        frameMs += stepFrameMs;
        const double stepMs = double(whole.nsecsElapsed()) / 1e6;
        lineMisses += double(tarvik::widgets::laidLineCacheStats().misses - missesBefore);
        textMisses += double(tarvik::widgets::laidTextCacheStats().misses - textMissesBefore);
        if (probe)
            probe->print(stepIndex, y, stepMs, stepScrollMs, stepEventsMs, stepFrameMs, before,
                         made - madeBefore, handed - handedBefore, dropped - droppedBefore,
                         roled - roledBefore, switched - switchedBefore);
        // TARVIK_BENCH_SLOW_STEPS=<ms>: the steps over that, with no probe set up (which slows every
        // step).
        if (slowSteps && stepMs > slowStepMs)
            std::fprintf(stderr,
                         "slow step=%d y=%.0f ms=%.3f scroll=%.3f events=%.3f frame=%.3f made=%g handed=%g\n",
                         stepIndex, y, stepMs, stepScrollMs, stepEventsMs, stepFrameMs, made - madeBefore,
                         handed - handedBefore);
        ++stepIndex;
        worstMs = std::max(worstMs, stepMs);
        if (stepMs > 16.0)
            ++stepsOver16ms;
        // The frames until every tile the step brought is drawn; not part of the step's time.
        state.PauseTiming();
        lateFrames += qml.renderUntilIncubated();
        if (scroll.pause) {
            const double madeBefore = made, handedBefore = handed;
            int frames = 0;
            double worst = 0;
            while (busy() && frames < 1000) {
                phase.start();
                qml.render();
                worst = std::max(worst, double(phase.nsecsElapsed()) / 1e6);
                ++frames;
            }
            pauseFrames += frames;
            worstPauseFrameMs = std::max(worstPauseFrameMs, worst);
            if (printSteps)
                std::fprintf(stderr, "  pause: %d frames, longest %6.2f ms, made %g, handed %g\n", frames,
                             worst, made - madeBefore, handed - handedBefore);
        }
        state.ResumeTiming();
    }
    const double steps = double(state.iterations());
    state.counters["cells"] = double(state.range(0));
    state.counters["delegates"] = section.window()->rowCount();
    state.counters["scroll_ms"] = scrollMs / steps;
    state.counters["events_ms"] = eventsMs / steps;
    state.counters["frame_ms"] = frameMs / steps;
    state.counters["made"] = made / steps;
    state.counters["handed"] = handed / steps;
    state.counters["dropped"] = dropped / steps;
    state.counters["switched"] = switched / steps;
    state.counters["worst_ms"] = worstMs;
    state.counters["line_misses"] = lineMisses / steps;
    state.counters["text_misses"] = textMisses / steps;
    state.counters["steps_over_16ms"] = stepsOver16ms;
    state.counters["aim_ms"] = 16;
    if (asApplication)
        state.counters["late_frames"] = lateFrames / steps;
    if (scroll.pause) {
        state.counters["pause_frames"] = pauseFrames / steps;
        state.counters["worst_pause_frame_ms"] = worstPauseFrameMs;
    }
}

void BM_FirstFrame(benchmark::State& state) {
    firstFrame(state, &tarvik::testing::manyGridCells);
}
BENCHMARK(BM_FirstFrame)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ScrollStep(benchmark::State& state) {
    scrollSteps(state, false, &tarvik::testing::manyGridCells);
}
BENCHMARK(BM_ScrollStep)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_ScrollFrame(benchmark::State& state) {
    scrollSteps(state, true, &tarvik::testing::manyGridCells);
}
BENCHMARK(BM_ScrollFrame)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Every payload kind, inside the scene page's own section of the personal layer.
void BM_SceneSectionFirstFrame(benchmark::State& state) {
    firstFrame(state, &tarvik::testing::mixedKindCells, false, kScenePage);
}
BENCHMARK(BM_SceneSectionFirstFrame)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// A page of icon tiles at a time, inside the scene page's own section.
void BM_IconTilesPageFrame(benchmark::State& state) {
    scrollSteps(state, true, &iconCells, false, {0, kScenePage});
}
BENCHMARK(BM_IconTilesPageFrame)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();

void BM_SceneSectionWheelFrame(benchmark::State& state) {
    scrollSteps(state, true, &tarvik::testing::mixedKindCells, false, {kWheelStep, kScenePage});
}
BENCHMARK(BM_SceneSectionWheelFrame)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240)
    ->UseRealTime();

void BM_SceneSectionPageFrame(benchmark::State& state) {
    scrollSteps(state, true, &tarvik::testing::mixedKindCells, false, {0, kScenePage});
}
BENCHMARK(BM_SceneSectionPageFrame)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();

// The same, with a pause after every step.
void BM_SceneSectionWheelPauseFrame(benchmark::State& state) {
    scrollSteps(state, true, &tarvik::testing::mixedKindCells, false, {kWheelStep, kScenePage, true});
}
BENCHMARK(BM_SceneSectionWheelPauseFrame)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240)
    ->UseRealTime();

void BM_SceneSectionPagePauseFrame(benchmark::State& state) {
    scrollSteps(state, true, &tarvik::testing::mixedKindCells, false, {0, kScenePage, true});
}
BENCHMARK(BM_SceneSectionPagePauseFrame)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->UseRealTime();

// 500 chart and 500 table cells.
void BM_ChartsAndTablesFirstFrame(benchmark::State& state) {
    firstFrame(state, &tarvik::testing::chartAndTableCells);
}
BENCHMARK(BM_ChartsAndTablesFirstFrame)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

void BM_ChartsAndTablesScrollStep(benchmark::State& state) {
    scrollSteps(state, false, &tarvik::testing::chartAndTableCells);
}
BENCHMARK(BM_ChartsAndTablesScrollStep)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

void BM_ChartsAndTablesScrollFrame(benchmark::State& state) {
    scrollSteps(state, true, &tarvik::testing::chartAndTableCells);
}
BENCHMARK(BM_ChartsAndTablesScrollFrame)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// 500 to-do lists, by the application's list view and by the list module.
void BM_ListsFirstFrame(benchmark::State& state) {
    firstFrame(state, &listCells, state.range(1) != 0);
    state.SetLabel(state.range(1) ? "module" : "built");
}
BENCHMARK(BM_ListsFirstFrame)
    ->Args({500, 0})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

void BM_ListsScrollStep(benchmark::State& state) {
    scrollSteps(state, false, &listCells, state.range(1) != 0);
    state.SetLabel(state.range(1) ? "module" : "built");
}
BENCHMARK(BM_ListsScrollStep)
    ->Args({500, 0})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

void BM_ListsScrollFrame(benchmark::State& state) {
    scrollSteps(state, true, &listCells, state.range(1) != 0);
    state.SetLabel(state.range(1) ? "module" : "built");
}
BENCHMARK(BM_ListsScrollFrame)
    ->Args({500, 0})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// 500 note tiles drawn with the markdown block views.
void BM_NotesScrollStep(benchmark::State& state) {
    scrollSteps(state, false, &noteCells);
}
BENCHMARK(BM_NotesScrollStep)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(58)->UseRealTime();

void BM_NotesScrollFrame(benchmark::State& state) {
    scrollSteps(state, true, &noteCells);
}
BENCHMARK(BM_NotesScrollFrame)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(58)->UseRealTime();

void BM_NotesScrollPauseFrame(benchmark::State& state) {
    scrollSteps(state, true, &noteCells, false, {0, kPage, true});
}
BENCHMARK(BM_NotesScrollPauseFrame)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(58)->UseRealTime();

// What a tile puts in the drawn tree: its items and scene-graph nodes. Tiles far off screen are
// hidden and shown again as a page scrolls, and each item and node of a tile that flips costs the
// frame that takes it out of the drawn tree or puts it back.

// Sits inside a tile and reaches its scene-graph nodes: on its second sync its own node hangs in
// the tree, and the first transform node above its own is the tile's.
class NodeProbe : public QQuickItem {
  public:
    explicit NodeProbe(QQuickItem* parent)
        : QQuickItem(parent) {
        setFlag(ItemHasContents);
        setZ(-1e6);
    }
    QSGNode* tileNode = nullptr;

  protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override {
        if (!old)
            return new QSGNode;
        tileNode = nullptr;
        // old -> the probe's transform node -> the tile's child container -> ... the tile's transform.
        QSGNode* n = data->transformNode ? data->transformNode->parent() : nullptr;
        while (n && n->type() != QSGNode::TransformNodeType)
            n = n->parent();
        tileNode = n;
        return old;
    }
};

struct NodeCount {
    std::map<std::string, int> byType;
    int total = 0;
};

const char* nodeTypeName(QSGNode::NodeType t) {
    switch (t) {
    case QSGNode::BasicNodeType:
        return "basic";
    case QSGNode::GeometryNodeType:
        return "geometry";
    case QSGNode::TransformNodeType:
        return "transform";
    case QSGNode::ClipNodeType:
        return "clip";
    case QSGNode::OpacityNodeType:
        return "opacity";
    case QSGNode::RootNodeType:
        return "root";
    case QSGNode::RenderNodeType:
        return "render";
    }
    return "?";
}

void countNodes(const QSGNode* node, NodeCount& out) {
    ++out.total;
    ++out.byType[nodeTypeName(node->type())];
    for (const QSGNode* c = node->firstChild(); c; c = c->nextSibling())
        countNodes(c, out);
}

std::string itemName(const QQuickItem* item) {
    std::string name = item->metaObject()->className();
    const auto cut = name.find("_QMLTYPE_");
    if (cut != std::string::npos)
        name.resize(cut);
    const auto cut2 = name.find("_QML_");
    if (cut2 != std::string::npos)
        name.resize(cut2);
    if (!item->objectName().isEmpty())
        name += "(" + item->objectName().toStdString() + ")";
    return name;
}

struct ItemCount {
    int drawn = 0;    // items in the drawn tree
    int contents = 0; // items with contents of their own (a transparent rectangle draws none)
    int empty = 0;    // items that draw nothing, clip nothing: they only place their children
    int clips = 0;
    std::map<std::string, int> emptyByPath;
    std::map<std::string, int> clipByPath;
};

void countItems(const QQuickItem* item, const std::string& path, ItemCount& out, const NodeProbe* probe) {
    if (item == probe || !item->isVisible())
        return;
    ++out.drawn;
    const std::string here = path.empty() ? itemName(item) : path + " > " + itemName(item);
    if (item->flags() & QQuickItem::ItemHasContents)
        ++out.contents;
    else if (!item->clip())
        ++out.emptyByPath[here], ++out.empty;
    if (item->clip())
        ++out.clips, ++out.clipByPath[here];
    for (const QQuickItem* child : item->childItems())
        countItems(child, here, out, probe);
}

void gridCells(QQuickItem* item, std::vector<QQuickItem*>& out) {
    if (std::string(item->metaObject()->className()).rfind("GridCell_", 0) == 0) {
        out.push_back(item);
        return;
    }
    for (QQuickItem* child : item->childItems())
        gridCells(child, out);
}

// The items and scene-graph nodes of each tile drawn in the first twelve screens of the scene
// page's section, by the cell's kind; TARVIK_BENCH_NODES prints them, with the items that draw nothing.
void BM_SceneSectionTileNodes(benchmark::State& state) {
    tarvik::kit::testing::KitFixture kit;
    AssetGridSectionModel section;
    section.setWorldFlags(worldFlags(false));
    section.setAssets(tarvik::testing::mixedKindCells(int(state.range(0))));
    tarvik::testing::QmlHarness qml(kWindow);
    qml.engine().setIncubationController(qml.window().incubationController());
    QQuickItem* page = qml.create(kScenePage, {{u"section"_s, QVariant::fromValue(&section)}});
    if (!page) {
        state.SkipWithError(qml.errors().toStdString().c_str());
        return;
    }
    qml.render();
    qml.renderUntilIncubated();
    struct Kind {
        int tiles = 0;
        ItemCount items;
        NodeCount nodes;
    };
    std::map<std::string, Kind> kinds;
    Kind all;
    for (auto _ : state) {
        kinds.clear();
        all = {};
        // The first screens of the scene, a screen at a time.
        for (int screen = 0; screen < 12; ++screen) {
            page->setProperty("contentY", screen * kWindow.height());
            qml.render();
            qml.renderUntilIncubated();
            std::vector<QQuickItem*> cells;
            gridCells(page, cells);
            std::vector<std::pair<QQuickItem*, NodeProbe*>> probes;
            for (QQuickItem* cell : cells) {
                // A hidden cell keeps its place and hides its parts.
                if (!cell->property("tileShown").toBool())
                    continue;
                probes.emplace_back(cell, new NodeProbe(cell));
            }
            qml.render();
            for (auto& p : probes)
                p.second->update();
            qml.render();
            for (auto& [cell, probe] : probes) {
                QQmlExpression kindOf(qmlContext(cell), cell,
                                      u"asset.type + ' ' + tileSize + '/' + tileKind"_s);
                const std::string kind = kindOf.evaluate().toString().toStdString();
                Kind& k = kinds[kind];
                ++k.tiles;
                ++all.tiles;
                for (ItemCount* out : {&k.items, &all.items})
                    countItems(cell, {}, *out, probe);
                if (probe->tileNode) {
                    NodeCount n;
                    countNodes(probe->tileNode, n);
                    n.total -= 2; // the probe's own transform and node
                    n.byType["transform"] -= 1;
                    n.byType["basic"] -= 1;
                    for (NodeCount* out : {&k.nodes, &all.nodes}) {
                        out->total += n.total;
                        for (auto& [t, c] : n.byType)
                            out->byType[t] += c;
                    }
                }
            }
            for (auto& p : probes)
                delete p.second;
            qml.render();
        }
    }
    const bool print = !qEnvironmentVariableIsEmpty("TARVIK_BENCH_NODES");
    if (print) {
        for (auto& [name, k] : kinds) {
            std::fprintf(stderr,
                         "%-28s tiles %3d: items %5.1f (draw %4.1f, empty %4.1f, clip %3.1f)"
                         " nodes %5.1f:",
                         name.c_str(), k.tiles, double(k.items.drawn) / k.tiles,
                         double(k.items.contents) / k.tiles, double(k.items.empty) / k.tiles,
                         double(k.items.clips) / k.tiles, double(k.nodes.total) / k.tiles);
            for (auto& [t, c] : k.nodes.byType)
                std::fprintf(stderr, " %s %.1f", t.c_str(), double(c) / k.tiles);
            std::fprintf(stderr, "\n");
        }
        std::fprintf(stderr, "-- items that draw nothing (per tile, all kinds):\n");
        std::vector<std::pair<int, std::string>> empties;
        for (auto& [path, c] : all.items.emptyByPath)
            empties.emplace_back(c, path);
        std::sort(empties.rbegin(), empties.rend());
        for (auto& [c, path] : empties)
            std::fprintf(stderr, "%6.2f %s\n", double(c) / all.tiles, path.c_str());
        std::fprintf(stderr, "-- clips (per tile):\n");
        for (auto& [path, c] : all.items.clipByPath)
            std::fprintf(stderr, "%6.2f %s\n", double(c) / all.tiles, path.c_str());
    }
    state.counters["tiles"] = all.tiles;
    state.counters["items_per_tile"] = double(all.items.drawn) / std::max(1, all.tiles);
    state.counters["empty_items_per_tile"] = double(all.items.empty) / std::max(1, all.tiles);
    state.counters["nodes_per_tile"] = double(all.nodes.total) / std::max(1, all.tiles);
    state.counters["clips_per_tile"] = double(all.items.clips) / std::max(1, all.tiles);
}
BENCHMARK(BM_SceneSectionTileNodes)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
