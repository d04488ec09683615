// The real program as a user meets it, on an X server of its own (Xvfb) against the dev server,
// signed in, with its cache warm from an earlier start in its home scene (5,000 cells, 10,000 jobs):
//
// - BM_StartToScenesDrawn: from the process start to the first frame that shows the sidebar's
//   cached scene list with its rows (aim: within 1.3 times the bare window's start), beside the
//   window's first frame and the program's processor time from its start until it is idle
//   (medians); each start's steps (the program's marks) go to standard error. The anchor is a bare
//   Qt Quick program (bare/BareWindow.qml: one window, one list of a few rows) started the same way
//   on the same X server, timed to its first frame; its starts alternate with the program's, its
//   steps (main, application, window-made, first-frame) are printed as the program's are, and the
//   ratio of the medians is printed. With TARVIK_BENCH_BASELINE naming another build of tarvik,
//   its starts alternate with this build's, and its figures are printed beside them.
// - BM_OpenScene: a scene of 5,000 cells of every payload kind opened by its link, beside a scene
//   of 5 cells opened the same way in the same run: the program's processor time until it is idle
//   again (aim: under 0.3 s), the time it stays busy, and its resident memory after (aim: under
//   30 MB over the 5-cell scene), medians over the starts, and the window thread's share of the
//   processor time; with TARVIK_BENCH_BASELINE, that
//   build's starts alternate with this build's and its medians are printed beside them.
//
// Each start's opens go to standard error on one line.
//
// Each start's line also gives the 5,000-cell open's processor time on the threads that draw the
// window: frames asked for by nothing on screen show there. TARVIK_BENCH_FRESH_CACHE empties the
// program's cache folder before every start, so every open is a first open, this build's and the
// baseline's alike.
//
// TARVIK_BENCH_PERF=<folder> records each open with perf (call chains) into that folder: the
// 5-cell opens as few-N.data, the 5,000-cell ones as open-N.data. The figures of a recorded run
// include perf's own cost to the program.
//
// The benchmark re-runs itself inside a private D-Bus session with a keyring daemon (the program
// keeps its sign-in there) and a temporary home; it needs Xvfb, dbus-run-session and
// gnome-keyring-daemon.

#include "GridFixture.h"
#include "support/RealProgram.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The start's home: a scene of 5,000 cells of every payload kind with 10,000 jobs, none of them
// running (a running job's card pulses for as long as it runs, and the program is never idle
// under it). The newest scene, so the first start opens it and leaves it for the later starts to
// restore, with its cells and jobs in the cache as a signed-in start finds them.
constexpr char homeScene[] = "s-bench-home";
constexpr int homeCells = 5000;
constexpr int homeJobs = 10000;
// Where the opens start: a scene of one document, where nothing moves.
constexpr char quietScene[] = "s-bench-quiet";
constexpr char fewScene[] = "s-bench-few";
constexpr char manyScene[] = "s-bench-many";

// `count` jobs of `scene`, open, done and archived in turn, none running, a minute apart.
boost::json::array benchJobs(const std::string& scene, int count) {
    boost::json::array jobs;
    jobs.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const bool done = i % 3 == 1;
        const bool archived = i % 3 == 2;
        const int minutes = i % 60;
        const int hours = (i / 60) % 24;
        const int day = 1 + (i / (60 * 24)) % 28;
        char when[32];
        std::snprintf(when, sizeof when, "2026-11-%02dT%02d:%02d:00.000Z", day, hours, minutes);
        const std::string id = scene + "-job-" + std::to_string(i);
        jobs.push_back(boost::json::object{{"id", id},
                                           {"title", "Job " + std::to_string(i)},
                                           {"status", done ? "done" : "active"},
                                           {"runStatus", "completed"},
                                           {"agentId", i % 2 ? "agent-writer" : "agent-researcher"},
                                           {"agentName", i % 2 ? "Writer" : "Researcher"},
                                           {"isDone", done},
                                           {"isArchived", archived},
                                           {"prompt", "Look at cell " + std::to_string(i % homeCells)},
                                           {"lastMessage", "Done with cell " + std::to_string(i % homeCells)},
                                           {"userId", "u-ada"},
                                           {"userName", "Ada Lovelace"},
                                           {"createdAt", when},
                                           {"updatedAt", when},
                                           {"messageCount", 2}});
    }
    return jobs;
}

// The seed with four scenes of the studio: the home (the newest), one of a single document, 5 cells
// and 5,000 cells, of mixed kinds and sizes.
boost::json::object benchSeed() {
    std::vector<tarvik::bench::BenchScene> scenes;
    for (const auto& [id, name, count] :
         {std::tuple{homeScene, "Home", homeCells}, std::tuple{quietScene, "Notes", 0},
          std::tuple{fewScene, "Five cells", 5}, std::tuple{manyScene, "Five thousand cells", 5000}}) {
        boost::json::array cells =
            count > 0
                ? tarvik::testing::mixedKindCellObjects(count)
                : boost::json::array{boost::json::object{
                      {"id", "note"},
                      {"name", "Notes"},
                      {"type", "tarvik/note"},
                      {"createdAt", "2026-12-01T09:00:00.000Z"},
                      {"widgetData",
                       {{"type", "document"}, {"title", "Notes"}, {"content", "Nothing moves here."}}}}};
        for (boost::json::value& cell : cells)
            cell.as_object()["id"] = std::string(id) + "-" + std::string(cell.at("id").as_string());
        scenes.push_back(
            {.id = id,
             .name = name,
             .cells = std::move(cells),
             .updatedAt =
                 std::string_view(id) == homeScene ? "2026-12-27T09:00:00.000Z" : "2026-12-01T09:00:00.000Z",
             .jobs = std::string_view(id) == homeScene ? benchJobs(id, homeJobs) : boost::json::array{}});
    }
    return tarvik::bench::seedWithScenes(std::move(scenes));
}

QString sceneLink(const char* scene) {
    return tarvik::bench::benchSceneLink(scene);
}

tarvik::bench::ProgramHost* g_host = nullptr;

// TARVIK_BENCH_BASELINE names another build of tarvik (from before a change): its starts are timed
// beside this build's, one after the other, in the same run.
QString baselineProgram() {
    return qEnvironmentVariable("TARVIK_BENCH_BASELINE");
}

// One start of the program up to its scene list drawn; false (and the benchmark skipped) on failure.
bool startAndDraw(benchmark::State& state, double* firstFrameMs = nullptr, double* drawnMs = nullptr,
                  const QStringList& arguments = {}, const QString& program = {}) {
    if (!g_host->start(arguments, program)) {
        state.SkipWithError(g_host->error().toStdString().c_str());
        return false;
    }
    const auto first = g_host->waitForMark(u"first-frame"_s, 60s);
    const auto drawn = first ? g_host->waitForMark(u"scenes-drawn"_s, 60s) : std::nullopt;
    if (!drawn) {
        state.SkipWithError(g_host->error().toStdString().c_str());
        return false;
    }
    if (firstFrameMs)
        *firstFrameMs = *first;
    if (drawnMs)
        *drawnMs = *drawn;
    return true;
}

// The steps of the start just made, on one line: "<label>: main 112 application 301 ...".
void printSteps(const char* label) {
    std::string line = label;
    line += ":";
    for (const auto& [name, at] : g_host->marks())
        line += " " + name.toStdString() + " " + std::to_string(int(at + 0.5));
    std::fprintf(stderr, "%s\n", line.c_str());
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// One start of the bare window up to its first frame, in ms; nullopt (and the benchmark skipped)
// on failure. `printed`: its steps go to standard error, as the program's do.
std::optional<double> startBareWindow(benchmark::State& state, bool printed = false) {
    const auto fail = [&state] {
        state.SkipWithError(g_host->error().toStdString().c_str());
        return std::nullopt;
    };
    if (!g_host->start({}, QString::fromUtf8(TARVIK_BARE_WINDOW)))
        return fail();
    const auto first = g_host->waitForMark(u"first-frame"_s, 60s);
    if (!first)
        return fail();
    if (printed)
        printSteps("bare window");
    g_host->stop();
    return first;
}

void BM_StartToScenesDrawn(benchmark::State& state) {
    const QString baseline = baselineProgram();
    // The first start fills the cache (and a start of a new binary pays for its first page-ins),
    // and leaves the home scene selected for the starts after it.
    if (!startAndDraw(state, nullptr, nullptr, {sceneLink(homeScene)}))
        return;
    g_host->waitIdle();
    g_host->stop();
    if (!startBareWindow(state))
        return;
    if (!baseline.isEmpty()) {
        if (!startAndDraw(state, nullptr, nullptr, {}, baseline))
            return;
        g_host->waitIdle();
        g_host->stop();
    }
    std::vector<double> firstFrames;
    std::vector<double> drawnTimes;
    std::vector<double> bareFirstFrames;
    std::vector<double> baseFirstFrames;
    std::vector<double> baseDrawnTimes;
    std::vector<double> startCpu;
    std::vector<double> baseStartCpu;
    for (auto _ : state) {
        double first = 0;
        double drawn = 0;
        // The bare window goes first in every other round: neither start always follows the same one.
        const bool bareFirst = firstFrames.size() % 2 == 1;
        double bare = 0;
        if (bareFirst) {
            const auto made = startBareWindow(state, true);
            if (!made)
                return;
            bare = *made;
        }
        if (!startAndDraw(state, &first, &drawn))
            return;
        state.SetIterationTime(drawn / 1000.0);
        state.PauseTiming();
        printSteps("this build");
        firstFrames.push_back(first);
        drawnTimes.push_back(drawn);
        g_host->waitIdle(); // what it writes to its cache is written before it is stopped
        startCpu.push_back(g_host->cpuSeconds());
        g_host->stop();
        if (!bareFirst) {
            const auto made = startBareWindow(state, true);
            if (!made)
                return;
            bare = *made;
        }
        bareFirstFrames.push_back(bare);
        if (!baseline.isEmpty()) {
            double baseFirst = 0;
            double baseDrawnNow = 0;
            if (!startAndDraw(state, &baseFirst, &baseDrawnNow, {}, baseline))
                return;
            printSteps("baseline");
            baseFirstFrames.push_back(baseFirst);
            baseDrawnTimes.push_back(baseDrawnNow);
            g_host->waitIdle();
            baseStartCpu.push_back(g_host->cpuSeconds());
            g_host->stop();
        }
        state.ResumeTiming();
    }
    if (drawnTimes.empty())
        return;
    const double bare = median(bareFirstFrames);
    state.counters["first_frame_ms"] = median(firstFrames);
    state.counters["drawn_ms"] = median(drawnTimes);
    state.counters["worst_drawn_ms"] = *std::max_element(drawnTimes.begin(), drawnTimes.end());
    state.counters["bare_first_frame_ms"] = bare;
    state.counters["drawn_over_bare"] = median(drawnTimes) / bare;
    state.counters["aim_drawn_over_bare"] = 1.3;
    state.counters["start_cpu_s"] = median(std::move(startCpu));
    std::fprintf(stderr, "medians: this build drawn %.0f ms, bare window %.0f ms: %.2fx\n",
                 median(drawnTimes), bare, median(drawnTimes) / bare);
    if (!baseline.isEmpty()) {
        state.counters["baseline_first_frame_ms"] = median(baseFirstFrames);
        state.counters["baseline_drawn_ms"] = median(baseDrawnTimes);
        state.counters["baseline_drawn_over_bare"] = median(baseDrawnTimes) / bare;
        state.counters["baseline_start_cpu_s"] = median(std::move(baseStartCpu));
        std::fprintf(stderr, "medians: baseline drawn %.0f ms: %.2fx\n", median(baseDrawnTimes),
                     median(baseDrawnTimes) / bare);
    }
}
BENCHMARK(BM_StartToScenesDrawn)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The figures of one build's opens, one entry per start.
struct OpenFigures {
    std::vector<tarvik::bench::ProgramHost::Busy> few;
    std::vector<tarvik::bench::ProgramHost::Busy> many;
};

template <class Field>
double medianOf(const std::vector<tarvik::bench::ProgramHost::Busy>& runs, Field field) {
    std::vector<double> values;
    for (const auto& run : runs)
        values.push_back(run.*field);
    return median(std::move(values));
}

// Below this much more resident memory than the 5-cell scene, the 5,000 cells are not held.
constexpr double minOpenedMiB = 5.5;
bool g_failed = false; // a run whose figures cannot be trusted: the program exits with 1

// One start of `program` (this build when empty) on the quiet scene, then the 5-cell and the
// 5,000-cell scene opened by their links; false (and the benchmark skipped) on failure.
bool openBoth(benchmark::State& state, OpenFigures& figures, const QString& program = {}) {
    if (!startAndDraw(state, nullptr, nullptr, {sceneLink(quietScene)}, program))
        return false;
    g_host->waitIdle();
    static int recorded = 0;
    ++recorded;
    // Each open recorded apart: what the 5-cell open costs is what every open costs, whatever
    // its size. Call chains from the stack (the libraries keep no frame pointers) at 2 kHz, as the
    // small open lasts a tenth of a second.
    const auto recordedOpen = [](const QString& link, const char* name) {
        const QString perfFolder = qEnvironmentVariable("TARVIK_BENCH_PERF");
        if (perfFolder.isEmpty())
            return g_host->openLink(link);
        QProcess perf;
        perf.start(u"perf"_s, {u"record"_s, u"--call-graph"_s, u"dwarf,16384"_s, u"-F"_s, u"1999"_s, u"-o"_s,
                               u"%1/%2-%3.data"_s.arg(perfFolder, QLatin1String(name)).arg(recorded), u"-p"_s,
                               QString::number(g_host->processId())});
        perf.waitForStarted();
        QThread::msleep(300); // perf attaches to every thread
        auto busy = g_host->openLink(link);
        ::kill(pid_t(perf.processId()), SIGINT);
        perf.waitForFinished(30000);
        return busy;
    };
    figures.few.push_back(recordedOpen(sceneLink(fewScene), "few"));
    figures.many.push_back(recordedOpen(sceneLink(manyScene), "open"));
    g_host->openLink(sceneLink(quietScene)); // the next start restores the quiet scene
    g_host->stop();
    const auto& few = figures.few.back();
    const auto& many = figures.many.back();
    // The 5,000 cells' records alone take 22 MiB and far more work than 5 cells: an open that
    // cost no more than the small one, or held under a quarter of those records, showed nothing
    // (a link the program dropped, a scene that never loaded), and its figures would flatter.
    if (many.cpuSeconds <= few.cpuSeconds || many.residentMiB - few.residentMiB < minOpenedMiB) {
        std::fprintf(stderr, "%s: the 5,000-cell scene did not open (%.2f s, +%.1f MiB)\n",
                     program.isEmpty() ? "this build" : "baseline", many.cpuSeconds,
                     many.residentMiB - few.residentMiB);
        state.SkipWithError("the 5,000-cell scene did not open");
        g_failed = true;
        return false;
    }
    std::fprintf(stderr,
                 "%s: 5 cells %.2f s, 5,000 cells %.2f s (window thread %.2f s, busy %.2f s), +%.1f MiB, "
                 "drawing %.2f s\n",
                 program.isEmpty() ? "this build" : "baseline", few.cpuSeconds, many.cpuSeconds,
                 many.windowThreadCpuSeconds, many.wallSeconds, many.residentMiB - few.residentMiB,
                 many.drawingCpuSeconds);
    return true;
}

void setOpenCounters(benchmark::State& state, const OpenFigures& figures, const std::string& prefix) {
    using Busy = tarvik::bench::ProgramHost::Busy;
    std::vector<double> over;
    double worstCpu = 0;
    for (std::size_t i = 0; i < figures.many.size(); ++i) {
        over.push_back(figures.many[i].residentMiB - figures.few[i].residentMiB);
        worstCpu = std::max(worstCpu, figures.many[i].cpuSeconds);
    }
    state.counters[prefix + "few_cpu_s"] = medianOf(figures.few, &Busy::cpuSeconds);
    state.counters[prefix + "few_busy_s"] = medianOf(figures.few, &Busy::wallSeconds);
    state.counters[prefix + "few_resident_MiB"] = medianOf(figures.few, &Busy::residentMiB);
    state.counters[prefix + "many_cpu_s"] = medianOf(figures.many, &Busy::cpuSeconds);
    state.counters[prefix + "many_window_cpu_s"] = medianOf(figures.many, &Busy::windowThreadCpuSeconds);
    state.counters[prefix + "many_drawing_cpu_s"] = medianOf(figures.many, &Busy::drawingCpuSeconds);
    state.counters[prefix + "many_worst_cpu_s"] = worstCpu;
    state.counters[prefix + "many_busy_s"] = medianOf(figures.many, &Busy::wallSeconds);
    state.counters[prefix + "many_resident_MiB"] = medianOf(figures.many, &Busy::residentMiB);
    state.counters[prefix + "many_over_few_MiB"] = median(std::move(over));
}

void BM_OpenScene(benchmark::State& state) {
    const QString baseline = baselineProgram();
    OpenFigures figures;
    OpenFigures baseFigures;
    for (auto _ : state) {
        if (!openBoth(state, figures))
            return;
        state.SetIterationTime(figures.many.back().cpuSeconds);
        if (!baseline.isEmpty()) {
            state.PauseTiming();
            if (!openBoth(state, baseFigures, baseline))
                return;
            state.ResumeTiming();
        }
    }
    // Medians over the starts (the machine is shared: single runs vary up to twice).
    setOpenCounters(state, figures, "");
    if (!baseline.isEmpty())
        setOpenCounters(state, baseFigures, "baseline_");
    state.counters["aim_cpu_s"] = 0.3;
    state.counters["aim_over_few_MiB"] = 30e6 / (1024 * 1024); // 30 MB
}
// Manual time: the processor time of opening the 5,000 cells.
BENCHMARK(BM_OpenScene)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return tarvik::bench::runProgramBenchmarks(argc, argv, benchSeed(), g_host, g_failed);
}
