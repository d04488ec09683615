// A scene opened as a person opens it: the real program on an X server of its own (Xvfb) against the
// dev server, signed in, in a home like a real one (a world of several scenes, each with its cells
// and finished jobs), started on a quiet scene; then a click on another scene's row in the sidebar.
//
// - BM_OpenSceneByClick/<cells>: a scene of 500, 5,000 or 20,000 cells of every payload kind opened
//   by a click: the program's processor time from the click until it is idle again (aims: 500 cells
//   under 0.1 s, 5,000 under 0.2 s, and linear growth to 20,000), of it the window thread's and the
//   drawing threads' (the render thread and llvmpipe's), the frames its window swaps, the time it
//   stays busy and its resident memory after; medians over the starts. Each start opens one scene
//   once, the first time in that start, as a person's first click on it after the program starts.
//   The scene's copy on disk, written by an earlier start, is there, and the graphics driver's cache
//   of compiled draw programs is as the build's earlier starts left it (never another build's): an
//   every-day open. A start of each build that is not counted opens the scene first.
// - BM_OpenSceneFirstTime/<cells>: the same open with no copy of the scene on disk, as a person's
//   first open of it ever: the copy is removed before each start, of either build, so every start
//   draws the loading state until the answer comes. Every start finds the graphics driver's cache
//   empty, made for it, as a first start in a new home does.
//
// With TARVIK_BENCH_BASELINE naming another build of tarvik (from before a change), that build's
// starts alternate with this build's and its medians are printed beside them as baseline_*.
// TARVIK_BENCH_SHOT=<folder> saves a picture of the screen before and after each click.
// An open that brings warnings of the program's QML engine (a page that could not be made) fails.
// TARVIK_BENCH_PERF=<folder> records each open with perf (call chains from the stack) into that
// folder as open-<cells>-<n>.data; the figures of a recorded run include perf's own cost.
//
// The benchmark re-runs itself inside a private D-Bus session with a keyring daemon and a temporary
// home; it needs Xvfb, dbus-run-session, gnome-keyring-daemon and xdotool.

#include "GridFixture.h"
#include "support/RealProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The quiet scene the program starts on: one document, nothing moves. The newest, so it leads the
// sidebar's list.
constexpr char homeScene[] = "s-open-home";

struct SizedScene {
    int cells;
    const char* id;
    const char* name;
    const char* updatedAt; // the sidebar lists the newest first: these come right under the home
};
constexpr SizedScene sizedScenes[] = {
    {500, "s-open-500-cells", "Five hundred cells", "2026-12-26T09:00:00.000Z"},
    {5000, "s-open-5000-cells", "Five thousand cells", "2026-12-25T09:00:00.000Z"},
    {20000, "s-open-20000-cells", "Twenty thousand cells", "2026-12-24T09:00:00.000Z"},
};

// Finished jobs of a scene, as a scene that has been worked in holds them (nothing runs: a running
// job's card pulses, and the program would never be idle).
boost::json::array finishedJobs(const std::string& sceneId, int count) {
    boost::json::array jobs;
    for (int i = 0; i < count; ++i) {
        const std::string id = sceneId + "-job-" + std::to_string(i);
        const std::string day = std::to_string(10 + i % 18);
        jobs.push_back(boost::json::object{{"id", id},
                                           {"title", "Weekly report " + std::to_string(i)},
                                           {"status", "done"},
                                           {"isDone", true},
                                           {"isArchived", false},
                                           {"prompt", "Summarise the week"},
                                           {"userId", "u-grace"},
                                           {"userName", "Grace Hopper"},
                                           {"messageCount", 2 + i % 5},
                                           {"createdAt", "2026-12-" + day + "T09:00:00.000Z"},
                                           {"updatedAt", "2026-12-" + day + "T10:00:00.000Z"}});
    }
    return jobs;
}

boost::json::object benchSeed() {
    std::vector<tarvik::bench::BenchScene> scenes;
    scenes.push_back(
        {.id = homeScene,
         .name = "Notes",
         .cells = boost::json::array{boost::json::object{
             {"id", std::string(homeScene) + "-note"},
             {"name", "Notes"},
             {"type", "tarvik/note"},
             {"createdAt", "2026-12-01T09:00:00.000Z"},
             {"widgetData", {{"type", "document"}, {"title", "Notes"}, {"content", "Nothing moves here."}}}}},
         .updatedAt = "2026-12-27T09:00:00.000Z"});
    for (const SizedScene& sized : sizedScenes) {
        boost::json::array cells = tarvik::testing::mixedKindCellObjects(sized.cells);
        for (boost::json::value& cell : cells)
            cell.as_object()["id"] = std::string(sized.id) + "-" + std::string(cell.at("id").as_string());
        scenes.push_back({.id = sized.id,
                          .name = sized.name,
                          .cells = std::move(cells),
                          .updatedAt = sized.updatedAt,
                          .jobs = finishedJobs(sized.id, 40)});
    }
    return tarvik::bench::seedWithScenes(std::move(scenes));
}

tarvik::bench::ProgramHost* g_host = nullptr;
bool g_failed = false;

// The sidebar's rows as the program draws them in its window at its first size, the newest scene
// first: the home scene's row, then the sized scenes' in their order. Window coordinates.
constexpr int rowX = 120;
constexpr int firstRowY = 207;
constexpr int rowPitch = 44;

int rowY(std::size_t index) {
    return firstRowY + int(index) * rowPitch;
}

// The scene the route record names: the program writes it as a scene is shown.
QString routedScene() {
    QFile file(qEnvironmentVariable("XDG_CONFIG_HOME") + u"/tarvik/tarvik.ini"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    for (const SizedScene& sized : sizedScenes) {
        if (text.contains(sized.id))
            return QString::fromLatin1(sized.id);
    }
    return text.contains(homeScene) ? QString::fromLatin1(homeScene) : QString();
}

// The folder of the program's disk copies of a scene (named by its id in URL-safe base64).
QString sceneCacheFolder(const char* sceneId) {
    return qEnvironmentVariable("XDG_CACHE_HOME") + u"/tarvik/cache/scene_"_s +
           QString::fromLatin1(
               QByteArray(sceneId).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

enum class DiskCopy { Kept, Removed };

// What one open did: the program's processor time, and the frames its window swapped meanwhile.
struct Open : tarvik::bench::ProgramHost::Busy {
    double frames = 0;
};

// One start of `program` (this build when empty) on the quiet scene, then a click on the row of
// `sceneIndex`; nullopt (and the benchmark skipped) on failure. With DiskCopy::Removed the scene has
// no copy on disk when it is clicked.
std::optional<Open> openByClick(benchmark::State& state, std::size_t sceneIndex, const QString& program,
                                DiskCopy diskCopy) {
    using tarvik::bench::DriverCache;
    const auto fail = [&state](const QString& why) {
        state.SkipWithError(why.toStdString().c_str());
        g_failed = true;
        return std::nullopt;
    };
    const SizedScene& sized = sizedScenes[sceneIndex];
    if (diskCopy == DiskCopy::Removed)
        QDir(sceneCacheFolder(sized.id)).removeRecursively();
    const QString home = tarvik::bench::benchSceneLink(homeScene);
    if (!g_host->start({home}, program,
                       diskCopy == DiskCopy::Removed ? DriverCache::Empty : DriverCache::Kept) ||
        !g_host->waitForMark(u"scenes-drawn"_s, 60s))
        return fail(g_host->error());
    g_host->waitIdle();
    // The start's own link can be routed before the scene list has come in, and the window then
    // shows the newest scene other than the home: the link is handed over once more.
    g_host->openLink(home);
    if (routedScene() != QLatin1String(homeScene))
        return fail(u"the program did not show the home scene"_s);
    if (diskCopy == DiskCopy::Removed && QFileInfo::exists(sceneCacheFolder(sized.id)))
        return fail(u"the scene's disk copy was written before the click"_s);
    // The pointer rests over the row before the press, as a person's does.
    if (!g_host->xdotool({u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"."_s, u"windowfocus"_s,
                          u"--sync"_s, u"mousemove"_s, u"--window"_s, u"%1"_s, QString::number(rowX),
                          QString::number(rowY(sceneIndex + 1))}))
        return fail(u"xdotool failed"_s);
    g_host->waitIdle(5s);
    g_host->shoot(u"before-%1"_s.arg(sized.cells));
    const qsizetype warningsBefore = g_host->qmlWarnings().size();
    const qsizetype framesBefore = g_host->programLines("tarvik-frame ").size();

    static int recorded = 0;
    ++recorded;
    const QString perfFolder = qEnvironmentVariable("TARVIK_BENCH_PERF");
    QProcess perf;
    if (!perfFolder.isEmpty()) {
        perf.start(u"perf"_s, {u"record"_s, u"--call-graph"_s, u"dwarf,16384"_s, u"-F"_s, u"1999"_s, u"-o"_s,
                               u"%1/open-%2-%3.data"_s.arg(perfFolder).arg(sized.cells).arg(recorded),
                               u"-p"_s, QString::number(g_host->processId())});
        perf.waitForStarted();
        QThread::msleep(300); // perf attaches to every thread
    }
    const auto busy = g_host->measure([] { return g_host->xdotool({u"click"_s, u"1"_s}); });
    if (!perfFolder.isEmpty()) {
        ::kill(pid_t(perf.processId()), SIGINT);
        perf.waitForFinished(30000);
    }
    g_host->shoot(u"after-%1"_s.arg(sized.cells));
    if (!busy)
        return fail(u"xdotool failed"_s);
    Open open{*busy};
    open.frames = double(g_host->programLines("tarvik-frame ").size() - framesBefore);
    if (routedScene() != QLatin1String(sized.id))
        return fail(u"the click did not open the scene (the route names "_s + routedScene() + u")"_s);
    // A page that failed to be made opens fast and shows nothing; the route still names its scene.
    if (const QStringList warnings = g_host->qmlWarnings(); warnings.size() > warningsBefore)
        return fail(u"the open drew QML warnings: "_s + warnings.mid(warningsBefore).join(u"; "_s));
    g_host->stop();
    return open;
}

using Busy = Open;

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

template <class Field> double medianOf(const std::vector<Busy>& runs, Field field) {
    std::vector<double> values;
    for (const Busy& run : runs)
        values.push_back(run.*field);
    return median(std::move(values));
}

void setCounters(benchmark::State& state, const std::vector<Busy>& runs, const std::string& prefix) {
    std::vector<double> cpu;
    for (const Busy& run : runs)
        cpu.push_back(run.cpuSeconds);
    state.counters[prefix + "cpu_s"] = medianOf(runs, &Busy::cpuSeconds);
    state.counters[prefix + "best_cpu_s"] = *std::min_element(cpu.begin(), cpu.end());
    state.counters[prefix + "worst_cpu_s"] = *std::max_element(cpu.begin(), cpu.end());
    state.counters[prefix + "window_cpu_s"] = medianOf(runs, &Busy::windowThreadCpuSeconds);
    state.counters[prefix + "drawing_cpu_s"] = medianOf(runs, &Busy::drawingCpuSeconds);
    state.counters[prefix + "busy_s"] = medianOf(runs, &Busy::wallSeconds);
    state.counters[prefix + "resident_MiB"] = medianOf(runs, &Busy::residentMiB);
    state.counters[prefix + "frames"] = medianOf(runs, &Busy::frames);
}

void printOpen(const char* label, int cells, const Busy& busy) {
    std::fprintf(
        stderr,
        "%s: %d cells %.3f s (window thread %.3f s, drawing %.3f s, busy %.2f s, %.0f frames), %.1f MiB\n",
        label, cells, busy.cpuSeconds, busy.windowThreadCpuSeconds, busy.drawingCpuSeconds, busy.wallSeconds,
        busy.frames, busy.residentMiB);
}

void openScene(benchmark::State& state, DiskCopy diskCopy) {
    const std::size_t index = std::size_t(state.range(1));
    const int cells = sizedScenes[index].cells;
    const QString baseline = qEnvironmentVariable("TARVIK_BENCH_BASELINE");
    std::vector<Busy> runs;
    std::vector<Busy> baseRuns;
    // The every-day open finds the driver's cache its build's open of the scene left.
    if (diskCopy == DiskCopy::Kept) {
        QStringList builds{QString()};
        if (!baseline.isEmpty())
            builds << baseline;
        for (const QString& program : builds) {
            const auto warmUp = openByClick(state, index, program, diskCopy);
            if (!warmUp)
                return;
            printOpen(program.isEmpty() ? "this build, not counted" : "baseline, not counted", cells,
                      *warmUp);
        }
    }
    for (auto _ : state) {
        // With a baseline, the builds take turns going first: the first start of a run is slower
        // whichever build it is.
        const bool baselineFirst = !baseline.isEmpty() && runs.size() % 2 == 1;
        const auto openBaseline = [&] {
            state.PauseTiming();
            const auto base = openByClick(state, index, baseline, diskCopy);
            if (base) {
                printOpen("baseline", cells, *base);
                baseRuns.push_back(*base);
            }
            state.ResumeTiming();
            return base.has_value();
        };
        if (baselineFirst && !openBaseline())
            return;
        const auto busy = openByClick(state, index, {}, diskCopy);
        if (!busy)
            return;
        printOpen("this build", cells, *busy);
        runs.push_back(*busy);
        state.SetIterationTime(busy->cpuSeconds);
        if (!baseline.isEmpty() && !baselineFirst && !openBaseline())
            return;
    }
    setCounters(state, runs, "");
    if (!baseRuns.empty()) {
        setCounters(state, baseRuns, "baseline_");
        state.counters["over_baseline"] =
            medianOf(runs, &Busy::cpuSeconds) / medianOf(baseRuns, &Busy::cpuSeconds);
    }
    state.counters["aim_cpu_s"] = cells <= 500 ? 0.1 : cells <= 5000 ? 0.2 : 0.8;
}

void BM_OpenSceneByClick(benchmark::State& state) {
    openScene(state, DiskCopy::Kept);
}
void BM_OpenSceneFirstTime(benchmark::State& state) {
    openScene(state, DiskCopy::Removed);
}

// The first argument is the cell count (for the name), the second the scene's place in the list.
// Manual time: the processor time of the open.
void sizedOpens(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"cells", "scene"})
        ->Args({500, 0})
        ->Args({5000, 1})
        ->Args({20000, 2})
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_OpenSceneByClick)->Apply(sizedOpens);
BENCHMARK(BM_OpenSceneFirstTime)->Apply(sizedOpens);

} // namespace

int main(int argc, char** argv) {
    return tarvik::bench::runProgramBenchmarks(
        argc, argv, benchSeed(), g_host, g_failed,
        [](tarvik::bench::ProgramHost& host) { host.setProgramVariable(u"TARVIK_FRAME_TIMES"_s, u"1"_s); });
}
