// The real program with web cells on screen, on an X server of its own (Xvfb) against the dev server,
// signed in: once a scene's pages have loaded and the program and the browser engine's processes
// are idle, the proportional resident memory (PSS, from /proc/<pid>/smaps_rollup, so pages the
// processes share count once) of the program and of every process below it (the engine's page,
// graphics and network processes), their resident memory, and how many processes and page
// processes there are. Scenes: 1 and 20 web widgets of the dev server's own pages, 2 browser cells
// (each with its own profile), and the 20 web widgets beside the 2 browser cells.
//
// Aim: 20 web widgets within 1.5x the memory (PSS, program and engine together) of one
// (`twenty_over_one`). PSS splits the pages of shared libraries among every process on the machine
// that maps them, so other programs of the same libraries move it: each line also gives the private
// memory (pages no other process maps), and with a baseline the two builds' starts alternate. With
// TARVIK_BENCH_BASELINE naming another build of tarvik (from before a change), each scene is also opened with
// that build and its figures are printed beside.
//
// The benchmark re-runs itself inside a private D-Bus session with a keyring daemon (the program
// keeps its sign-in there) and a temporary home; it needs Xvfb, dbus-run-session and
// gnome-keyring-daemon.

#include "support/RealProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

struct Scene {
    const char* id;
    const char* name;
    int widgets;  // web widgets of the dev server's own pages
    int browsers; // browser cells
};
constexpr Scene kOneWidget{"s-bench-web-1", "One web widget", 1, 0};
constexpr Scene kTwentyWidgets{"s-bench-web-20", "Twenty web widgets", 20, 0};
constexpr Scene kBrowsers{"s-bench-browsers", "Two browser cells", 0, 2};
constexpr Scene kBeside{"s-bench-web-20-browsers", "Twenty web widgets and two browser cells", 20, 2};
constexpr Scene kScenes[] = {kOneWidget, kTwentyWidgets, kBrowsers, kBeside};

// A one-column, one-row tile, so that twenty of them fit on the screen.
boost::json::object webCell(const std::string& id, const std::string& url, bool browser) {
    boost::json::object widget{{"type", "web"}, {"url", url}};
    if (browser)
        widget["browser"] = true;
    return {{"id", id},
            {"name", browser ? "Field notes" : "Team dashboard"},
            {"type", "tarvik/web"},
            {"description", ""},
            {"createdAt", "2026-12-01T09:00:00.000Z"},
            {"updatedAt", "2026-12-01T09:00:00.000Z"},
            {"viewConfig", {{"widget_size", 2}, {"widget_rows", 1}}},
            {"widgetData", std::move(widget)}};
}

// The seed with the scenes above in the studio.
boost::json::object benchSeed() {
    std::vector<tarvik::bench::BenchScene> scenes;
    for (const Scene& scene : kScenes) {
        boost::json::array cells;
        for (int i = 0; i < scene.widgets; ++i) {
            const std::string id = std::string(scene.id) + "-web-" + std::to_string(i);
            cells.push_back(webCell(id, "@DEVSERVER@/view/" + id, false));
        }
        for (int i = 0; i < scene.browsers; ++i) {
            const std::string id = std::string(scene.id) + "-browser-" + std::to_string(i);
            cells.push_back(webCell(id, "@DEVSERVER@/_dev/web/start", true));
        }
        scenes.push_back({.id = scene.id, .name = scene.name, .cells = std::move(cells)});
    }
    return tarvik::bench::seedWithScenes(std::move(scenes));
}

QString sceneLink(const Scene& scene) {
    return tarvik::bench::benchSceneLink(scene.id);
}

// The fields after the command's closing parenthesis of /proc/<pid>/stat (state first).
QList<QByteArray> statFields(qint64 pid) {
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2).split(' ');
}

// Every process below `root`, at any depth.
std::vector<qint64> descendants(qint64 root) {
    std::vector<std::pair<qint64, qint64>> parents; // pid, parent
    for (const QString& entry : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (isPid)
            parents.emplace_back(pid, statFields(pid).value(1).toLongLong());
    }
    std::vector<qint64> family{root};
    for (std::size_t i = 0; i < family.size(); ++i) {
        for (const auto& [pid, parent] : parents) {
            if (parent == family[i])
                family.push_back(pid);
        }
    }
    family.erase(family.begin());
    return family;
}

double cpuSeconds(qint64 pid) {
    const QList<QByteArray> fields = statFields(pid);
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// The program's processor time and every process's below it.
double familyCpuSeconds(qint64 root) {
    double total = cpuSeconds(root);
    for (qint64 pid : descendants(root))
        total += cpuSeconds(pid);
    return total;
}

// The engine rewrites its processes' command lines into one text: the flag is looked for in it.
bool isPageProcess(qint64 pid) {
    QFile cmdline(u"/proc/%1/cmdline"_s.arg(pid));
    return cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("--type=renderer");
}

struct Memory {
    double pssMiB = 0;
    double rssMiB = 0;
    // Pages no other process maps: unlike PSS, not moved by what else runs on the machine and maps
    // the same libraries.
    double privateMiB = 0;
};

Memory memoryOf(qint64 pid) {
    Memory m;
    QFile rollup(u"/proc/%1/smaps_rollup"_s.arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        const double kib = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
        if (line.startsWith("Pss:"))
            m.pssMiB = kib / 1024.0;
        else if (line.startsWith("Rss:"))
            m.rssMiB = kib / 1024.0;
        else if (line.startsWith("Private_Clean:") || line.startsWith("Private_Dirty:"))
            m.privateMiB += kib / 1024.0;
    }
    return m;
}

struct Figures {
    Memory program;
    Memory engine; // every process below the program, summed
    int processes = 0;
    int pageProcesses = 0;
    double pssMiB() const { return program.pssMiB + engine.pssMiB; }
    double privateMiB() const { return program.privateMiB + engine.privateMiB; }
};

Figures measure(qint64 root) {
    Figures f;
    f.program = memoryOf(root);
    for (qint64 pid : descendants(root)) {
        const Memory m = memoryOf(pid);
        f.engine.pssMiB += m.pssMiB;
        f.engine.rssMiB += m.rssMiB;
        f.engine.privateMiB += m.privateMiB;
        ++f.processes;
        f.pageProcesses += isPageProcess(pid) ? 1 : 0;
    }
    return f;
}

// What the last wait saw, for its failure's line.
std::string g_lastSeen;

// Until the program and the processes below it have been idle together for a second (under 2 % of
// one core), with at least `pageProcesses` page processes; false on time-out.
bool waitSettled(qint64 root, int pageProcesses, std::chrono::milliseconds timeout) {
    constexpr qint64 quietMs = 1000;
    constexpr double quietCpu = 0.02 * double(quietMs) / 1000.0;
    struct Sample {
        qint64 ms;
        double cpu;
    };
    std::vector<Sample> samples;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeout.count()) {
        QThread::msleep(100);
        const Figures now = measure(root);
        g_lastSeen = std::to_string(now.processes) + " processes, " + std::to_string(now.pageProcesses) +
                     " page processes";
        if (samples.size() > 10)
            g_lastSeen += ", " + std::to_string(samples.back().cpu - samples[samples.size() - 11].cpu) +
                          " s of processor time over the last second";
        if (now.pageProcesses < pageProcesses) {
            samples.clear();
            continue;
        }
        samples.push_back({clock.elapsed(), familyCpuSeconds(root)});
        auto first = std::find_if(samples.begin(), samples.end(),
                                  [&](const Sample& s) { return s.ms >= samples.back().ms - quietMs; });
        if (first == samples.begin() || samples.back().ms - samples.front().ms < quietMs)
            continue;
        --first; // the last sample at least a second old
        if (samples.back().cpu - first->cpu <= quietCpu)
            return true;
    }
    return false;
}

tarvik::bench::ProgramHost* g_host = nullptr;
bool g_failed = false;

// Starts `program` (this build when empty) on the scene and measures it once it settled.
bool open(benchmark::State& state, const Scene& scene, Figures& out, const QString& program = {}) {
    if (!g_host->start({sceneLink(scene)}, program) || !g_host->waitForMark(u"scenes-drawn"_s, 60s)) {
        state.SkipWithError(g_host->error().toStdString().c_str());
        g_failed = true;
        return false;
    }
    g_host->waitIdle();
    // One page process at the least for the widgets, and one of its own for each browser cell.
    const int atLeast = (scene.widgets > 0 ? 1 : 0) + scene.browsers;
    if (!waitSettled(g_host->processId(), atLeast, 120s)) {
        std::fprintf(stderr, "%s: the pages of \"%s\" did not settle (%s)\n",
                     program.isEmpty() ? "this build" : "baseline", scene.name, g_lastSeen.c_str());
        state.SkipWithError("the pages did not settle");
        g_failed = true;
        g_host->stop();
        return false;
    }
    out = measure(g_host->processId());
    g_host->stop();
    std::fprintf(stderr,
                 "%s: %s: PSS %.1f MiB (program %.1f, engine %.1f), private %.1f MiB (program %.1f, engine "
                 "%.1f), resident program %.1f MiB, engine %.1f MiB; %d processes below the program, %d of "
                 "them page processes\n",
                 program.isEmpty() ? "this build" : "baseline", scene.name, out.pssMiB(), out.program.pssMiB,
                 out.engine.pssMiB, out.privateMiB(), out.program.privateMiB, out.engine.privateMiB,
                 out.program.rssMiB, out.engine.rssMiB, out.processes, out.pageProcesses);
    return true;
}

void setCounters(benchmark::State& state, const Figures& f, const std::string& prefix) {
    state.counters[prefix + "pss_MiB"] = f.pssMiB();
    state.counters[prefix + "program_pss_MiB"] = f.program.pssMiB;
    state.counters[prefix + "engine_pss_MiB"] = f.engine.pssMiB;
    state.counters[prefix + "program_rss_MiB"] = f.program.rssMiB;
    state.counters[prefix + "engine_rss_MiB"] = f.engine.rssMiB;
    state.counters[prefix + "private_MiB"] = f.privateMiB();
    state.counters[prefix + "processes"] = f.processes;
    state.counters[prefix + "page_processes"] = f.pageProcesses;
}

// The figures of the one-widget scene, for the ratio of the twenty.
Figures g_one;
Figures g_baseOne;

void BM_WebCells(benchmark::State& state, Scene scene) {
    const QString baseline = qEnvironmentVariable("TARVIK_BENCH_BASELINE");
    Figures mine;
    Figures base;
    for (auto _ : state) {
        if (!open(state, scene, mine))
            return;
        if (!baseline.isEmpty() && !open(state, scene, base, baseline))
            return;
    }
    setCounters(state, mine, "");
    if (!baseline.isEmpty())
        setCounters(state, base, "baseline_");
    if (std::string_view(scene.id) == kOneWidget.id) {
        g_one = mine;
        g_baseOne = base;
    } else if (std::string_view(scene.id) == kTwentyWidgets.id && g_one.pssMiB() > 0) {
        state.counters["twenty_over_one"] = mine.pssMiB() / g_one.pssMiB();
        state.counters["aim_twenty_over_one"] = 1.5;
        if (!baseline.isEmpty() && g_baseOne.pssMiB() > 0)
            state.counters["baseline_twenty_over_one"] = base.pssMiB() / g_baseOne.pssMiB();
    }
}
BENCHMARK_CAPTURE(BM_WebCells, one_web_widget, kOneWidget)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WebCells, twenty_web_widgets, kTwentyWidgets)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WebCells, two_browser_cells, kBrowsers)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WebCells, twenty_web_widgets_and_two_browser_cells, kBeside)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    return tarvik::bench::runProgramBenchmarks(
        argc, argv, benchSeed(), g_host, g_failed, [](tarvik::bench::ProgramHost& host) {
            // A first start fills the program's cache and lists the scenes: a link to a scene the program
            // has never listed may open before the scene does.
            if (host.start({sceneLink(kOneWidget)}) && host.waitForMark(u"scenes-drawn"_s, 60s))
                host.waitIdle();
            host.stop();
        });
}
