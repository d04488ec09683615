// The real program scrolled by the wheel, on an X server of its own (Xvfb, software GL) against the
// dev server, signed in, over a scene of 5,000 cells of every payload kind (web pages among them):
// the frames as the program's render loop times them and the wheel's events as its window takes them
// (TARVIK_FRAME_TIMES, see shell/entry/FrameTimes.h), beside the software renderer's offscreen
// figures of bench_grid_view (which draws the grid alone).
//
// - BM_WheelScroll: each repetition starts each build twice, and each start opens the scene by its
//   link and, once the program is idle, turns the wheel over the grid: notches down the scene, a
//   rest, and as many back up.
//   - The first start finds the graphics driver's cache of compiled draw programs empty (a cache of
//     its own, made for it): a person's first scroll in a new home, or on a machine without the
//     cache. Its figures are the unprefixed ones (baseline_* for the other build).
//   - The second start finds the cache as the first one left it: a person's every-day scroll. Its
//     figures are warm_* (baseline_warm_*).
//   No start finds another start's cache but its own build's first, so no figure depends on the
//   order of the starts.
//   Over every frame drawn while the wheel turns and the page settles after it:
//   - frame_*: a frame's time: the window's thread's polish of the items after taking up its update
//     request, and the render thread's synchronisation, rendering and swap onto the screen (not the
//     wait between them while the frame before is swapped); median, p95, worst and the count over
//     16 ms (aim: none);
//   - interval_*: the time between one swap and the next while the wheel turns, the first from the
//     spin's first notch, which also holds what the window's thread does between frames (the wheel's
//     events, the animation's step, the tiles made as rows come in); median, p99, worst, the count
//     over 20 ms, and the frames missed: intervals over one and a half of the frames' period. Under
//     Xvfb the swap does not wait for the screen's refresh: the render thread spaces the frames at
//     the screen's 60 a second (16.7 ms) itself, so 16.7 ms is a frame on time and an interval over
//     25 ms a frame missed;
//   - start_interval_*: the worst and the p99 of those up to each spin's tenth notch, where the rows
//     first scrolled in are made, and the frames missed there;
//   - notch_to_screen_ms_*: from a notch of the wheel, as the display server made it, to the swap of
//     the first frame the window's thread began after taking it up (so the time the event waited
//     for a busy thread counts); median, p95 and worst, and the worst of the spins' first notches;
//   - sync_ms_worst, render_ms_worst: the longest synchronisation and rendering.
//   Each spin's figures go to standard error on three lines, named by the build and the cache.
//
// TARVIK_BENCH_NOTCHES sets the notches of a spin (60 unless told), TARVIK_BENCH_NOTCH_MS the time
// between two (40 ms unless told). With TARVIK_BENCH_SCROLL_SOON the wheel turns as soon as the
// program is idle after the open (600 ms without work), not after a rest: a person who scrolls as
// the page appears. TARVIK_BENCH_PERF=<folder> records each spin with perf (call
// chains read from the stack, on the monotonic clock of the frames' times) into that folder. With
// TARVIK_BENCH_BASELINE naming another build of tarvik (one that writes its frame times too), its starts
// alternate with this build's and its figures are printed beside them as baseline_*. TARVIK_BENCH_FRAMES
// prints every frame's steps; TARVIK_BENCH_SHOT=<folder> saves a picture of the screen before the spins and
// after each.
//
// The benchmark re-runs itself inside a private D-Bus session with a keyring daemon and a temporary
// home; it needs Xvfb, dbus-run-session, gnome-keyring-daemon and xdotool.

#include "GridFixture.h"
#include "support/RealProgram.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr char manyScene[] = "s-bench-many";

// One cell in kWebEvery draws a web page of the dev server's (its own page, as a workspace's web
// cells do): scrolled to, each makes its web view.
constexpr int kWebEvery = 40;

// The seed with a scene of 5,000 cells of mixed kinds and sizes in the studio, the newest.
boost::json::object benchSeed() {
    boost::json::array cells = tarvik::testing::mixedKindCellObjects(5000);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        boost::json::object& cell = cells[i].as_object();
        const std::string id = std::string(manyScene) + "-" + std::string(cell.at("id").as_string());
        cell["id"] = id;
        if (i % kWebEvery != kWebEvery - 1)
            continue;
        cell["type"] = "tarvik/web";
        cell.erase("previewData");
        cell["viewConfig"] = {{"widgetSize", 4}, {"widgetRows", 2}, {"sortOrder", int(i)}};
        cell["widgetData"] = {{"type", "web"}, {"url", "@DEVSERVER@/view/" + id}};
    }
    return tarvik::bench::seedWithScenes({{.id = manyScene,
                                           .name = "Five thousand cells",
                                           .cells = std::move(cells),
                                           .updatedAt = "2026-12-28T09:00:00.000Z"}});
}

QString sceneLink() {
    return tarvik::bench::benchSceneLink(manyScene);
}

tarvik::bench::ProgramHost* g_host = nullptr;
// A spin of many notches, each `TARVIK_BENCH_NOTCH_MS` apart, is one call of xdotool.
constexpr int kToolTimeoutMs = 120000;
bool g_failed = false;

int settingOr(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariable(name).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

// The lines of the program's standard error (`path`) that begin with `words`' first words, as
// numbers: each of `count` words in all.
std::vector<std::vector<double>> linesIn(const QString& path, const QList<QByteArray>& words,
                                         qsizetype count) {
    std::vector<std::vector<double>> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != count || parts.mid(0, words.size()) != words)
            continue;
        std::vector<double>& numbers = out.emplace_back();
        for (qsizetype i = words.size(); i < count; ++i)
            numbers.push_back(parts[i].toDouble());
    }
    return out;
}

// One frame's steps, in monotonic ms.
struct Frame {
    double request = 0, polished = 0; // 0: the frame came without an update request
    double sync = 0, synced = 0, render = 0, rendered = 0, swapped = 0;
    // The frame's own work: the window's thread's polish, then the render thread's part from the
    // sync to the swap (not the wait between them, while the render thread finishes the frame
    // before: that is the frame before's).
    double time() const { return (request > 0 ? polished - request : 0) + swapped - sync; }
};

// The frames in the program's standard error (`path`) swapped from `from` to `to`.
std::vector<Frame> framesIn(const QString& path, double from, double to) {
    std::vector<Frame> out;
    for (const std::vector<double>& n : linesIn(path, {"tarvik-frame"}, 8)) {
        const Frame f{n[0], n[1], n[2], n[3], n[4], n[5], n[6]};
        if (f.swapped >= from && f.swapped <= to)
            out.push_back(f);
    }
    return out;
}

// A wheel event: when the display server made it and when the window's thread took it up.
struct Input {
    double made = 0, delivered = 0;
};

// The wheel events in the program's standard error delivered from `from` to `to`.
std::vector<Input> inputsIn(const QString& path, double from, double to) {
    std::vector<Input> out;
    for (const std::vector<double>& n : linesIn(path, {"tarvik-input", "wheel"}, 4)) {
        const Input in{n[0], n[1]};
        if (in.delivered >= from && in.delivered <= to)
            out.push_back(in);
    }
    return out;
}

// The first frame that shows what the window's thread did after `at`: one whose part on that
// thread began after it (the update request, or for a frame without one, the synchronisation).
const Frame* frameAfter(const std::vector<Frame>& frames, double at) {
    for (const Frame& f : frames)
        if ((f.request > 0 ? f.request : f.sync) >= at)
            return &f;
    return nullptr;
}

double quantile(std::vector<double> values, double q) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(q * double(values.size() - 1) + 0.5))];
}

// The first notches of a spin, whose frames the rows first scrolled in make wait.
constexpr std::size_t kStartNotches = 10;

// The frames' period: the render thread's pace at the screen's 60 a second. An interval over one
// and a half of it is a frame missed.
constexpr double kFramePeriodMs = 1000.0 / 60;
constexpr double kMissedOverMs = 1.5 * kFramePeriodMs;

int countOver(const std::vector<double>& values, double ms) {
    return int(std::count_if(values.begin(), values.end(), [ms](double v) { return v > ms; }));
}

// The figures over a build's spins.
struct Figures {
    std::vector<double> frames;    // each frame's time
    std::vector<double> intervals; // between swaps while the page moves, the first from the first notch
    std::vector<double> latencies; // from each notch made to the frame that shows it on the screen
    std::vector<double> firsts;    // the same for the first notch of each spin
    std::vector<double> starts;    // the intervals up to a spin's kStartNotches-th notch
    double worstSync = 0;
    double worstRender = 0;
    int spins = 0;

    // `spin`'s frames and wheel events; the wheel turned until `turnedUntil`.
    void add(const std::vector<Frame>& spin, const std::vector<Input>& notches, double turnedUntil) {
        // The intervals count from the first notch: the time it waits for its frame is one.
        double last = notches.empty() ? 0 : notches.front().made;
        const double startUntil =
            notches.empty() ? 0 : notches[std::min(notches.size(), kStartNotches) - 1].made;
        for (const Frame& f : spin) {
            frames.push_back(f.time());
            worstSync = std::max(worstSync, f.synced - f.sync);
            worstRender = std::max(worstRender, f.rendered - f.render);
            // While the wheel turns the page moves in every frame; after it, the page slows down
            // and stops, and frames come only for what changes on it (tiles arriving).
            if (last > 0 && f.swapped > last && f.swapped <= turnedUntil) {
                intervals.push_back(f.swapped - last);
                if (last < startUntil)
                    starts.push_back(f.swapped - last);
            }
            if (f.swapped > last && (last > 0 || notches.empty()))
                last = f.swapped;
        }
        for (const Input& in : notches) {
            const Frame* shown = frameAfter(spin, in.delivered);
            if (!shown)
                continue;
            latencies.push_back(shown->swapped - in.made);
            if (&in == &notches.front())
                firsts.push_back(shown->swapped - in.made);
        }
        ++spins;
    }
    int framesOver(double ms) const { return countOver(frames, ms); }
    int intervalsOver(double ms) const { return countOver(intervals, ms); }
};

void printSpin(const char* label, const char* direction, const std::vector<Frame>& spin,
               const std::vector<Input>& notches, double from, double turnedUntil) {
    Figures one;
    one.add(spin, notches, turnedUntil);
    std::fprintf(stderr, "%s %s: %zu frames: median %.1f, p95 %.1f, worst %.1f ms, %d over 16 ms\n", label,
                 direction, spin.size(), quantile(one.frames, 0.5), quantile(one.frames, 0.95),
                 quantile(one.frames, 1), one.framesOver(16));
    std::fprintf(
        stderr,
        "  %zu intervals: median %.1f, p99 %.1f, worst %.1f ms, %d over 20 ms, %d missed (over %.0f ms); "
        "up to notch %zu: worst %.1f ms, %d missed\n",
        one.intervals.size(), quantile(one.intervals, 0.5), quantile(one.intervals, 0.99),
        quantile(one.intervals, 1), one.intervalsOver(20), one.intervalsOver(kMissedOverMs), kMissedOverMs,
        kStartNotches, quantile(one.starts, 1), countOver(one.starts, kMissedOverMs));
    std::fprintf(
        stderr,
        "  notch to screen over %zu notches: first %.1f, median %.1f, worst %.1f ms; sync worst %.1f, "
        "render worst %.1f ms\n",
        notches.size(), quantile(one.firsts, 1), quantile(one.latencies, 0.5), quantile(one.latencies, 1),
        one.worstSync, one.worstRender);
    if (!qEnvironmentVariableIsEmpty("TARVIK_BENCH_FRAMES")) {
        for (const Input& in : notches)
            std::fprintf(stderr, "  notch at %.1f, taken up %.1f ms later\n", in.made - from,
                         in.delivered - in.made);
        for (const Frame& f : spin) {
            std::fprintf(
                stderr,
                "  frame at %.1f (%.1f): %.1f ms: polish %.1f wait %.1f sync %.1f render %.1f swap %.1f\n",
                f.swapped - from, f.swapped, f.time(), f.request > 0 ? f.polished - f.request : 0,
                f.request > 0 ? f.sync - f.polished : 0, f.synced - f.sync, f.rendered - f.render,
                f.swapped - f.rendered);
        }
    }
}

// One start of `program` (this build when empty) on the 5,000-cell scene, with the driver's cache
// `driverCache`, and a spin of the wheel down and one back up; false (and the benchmark skipped) on
// failure.
bool spin(benchmark::State& state, Figures& figures, const QString& program,
          tarvik::bench::DriverCache driverCache, const char* label) {
    if (!g_host->start({sceneLink()}, program, driverCache) || !g_host->waitForMark(u"scenes-drawn"_s, 60s)) {
        state.SkipWithError(g_host->error().toStdString().c_str());
        g_failed = true;
        return false;
    }
    g_host->waitIdle(); // the scene loaded and its first screen drawn
    const QString stderrPath = g_host->stderrPath();
    const int notches = settingOr("TARVIK_BENCH_NOTCHES", 60);
    const QString delay = QString::number(settingOr("TARVIK_BENCH_NOTCH_MS", 40));
    // The pointer over the scene's grid, right of the sidebar; the window is the display's only one
    // (no window manager).
    if (!g_host->xdotool({u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"."_s, u"windowfocus"_s,
                          u"--sync"_s, u"mousemove"_s, u"--window"_s, u"%1"_s, u"800"_s, u"500"_s},
                         kToolTimeoutMs)) {
        state.SkipWithError("xdotool failed");
        g_failed = true;
        return false;
    }
    if (qEnvironmentVariableIsEmpty("TARVIK_BENCH_SCROLL_SOON"))
        g_host->waitIdle(3s);
    static int starts = 0;
    const QString shotName = (program.isEmpty() ? u"this-"_s : u"baseline-"_s) +
                             (driverCache == tarvik::bench::DriverCache::Empty ? u"empty-"_s : u"warm-"_s) +
                             QString::number(++starts);
    g_host->shoot(shotName + u"-opened"_s);
    for (const auto& [button, direction] : {std::pair{"5", "down"}, std::pair{"4", "up"}}) {
        const double from = tarvik::bench::monotonicMs();
        QProcess perf;
        const QString perfFolder = qEnvironmentVariable("TARVIK_BENCH_PERF");
        if (!perfFolder.isEmpty()) {
            static int recorded = 0;
            perf.start(u"perf"_s,
                       {u"record"_s, u"--call-graph"_s, u"dwarf,16384"_s, u"-F"_s, u"999"_s, u"-k"_s,
                        u"CLOCK_MONOTONIC"_s, u"-o"_s, u"%1/spin-%2.data"_s.arg(perfFolder).arg(++recorded),
                        u"-p"_s, QString::number(g_host->processId())});
            perf.waitForStarted();
            QThread::msleep(300); // perf attaches to every thread
        }
        if (!g_host->xdotool({u"click"_s, u"--repeat"_s, QString::number(notches), u"--delay"_s, delay,
                              QString::fromLatin1(button)},
                             kToolTimeoutMs)) {
            state.SkipWithError("xdotool failed");
            g_failed = true;
            return false;
        }
        const double turnedUntil = tarvik::bench::monotonicMs();
        g_host->waitIdle(20s); // the page's last steps and the tiles made after them
        if (!perfFolder.isEmpty()) {
            ::kill(pid_t(perf.processId()), SIGINT);
            perf.waitForFinished(30000);
        }
        const double until = tarvik::bench::monotonicMs();
        const std::vector<Frame> frames = framesIn(stderrPath, from, until);
        const std::vector<Input> notches = inputsIn(stderrPath, from, until);
        if (frames.size() < 10) {
            std::fprintf(stderr, "%s %s: %zu frames: the page did not move\n", label, direction,
                         frames.size());
            state.SkipWithError("the page did not move");
            g_failed = true;
            return false;
        }
        g_host->shoot(shotName + u"-"_s + QString::fromLatin1(direction));
        printSpin(label, direction, frames, notches, from, turnedUntil);
        figures.add(frames, notches, turnedUntil);
    }
    g_host->stop();
    return true;
}

void setCounters(benchmark::State& state, const Figures& figures, const std::string& prefix) {
    state.counters[prefix + "frames"] = double(figures.frames.size());
    state.counters[prefix + "frame_ms_median"] = quantile(figures.frames, 0.5);
    state.counters[prefix + "frame_ms_p95"] = quantile(figures.frames, 0.95);
    state.counters[prefix + "frame_ms_worst"] = quantile(figures.frames, 1);
    state.counters[prefix + "frames_over_16ms"] = figures.framesOver(16);
    state.counters[prefix + "interval_ms_median"] = quantile(figures.intervals, 0.5);
    state.counters[prefix + "interval_ms_p99"] = quantile(figures.intervals, 0.99);
    state.counters[prefix + "interval_ms_worst"] = quantile(figures.intervals, 1);
    state.counters[prefix + "intervals"] = double(figures.intervals.size());
    state.counters[prefix + "intervals_over_20ms"] = figures.intervalsOver(20);
    state.counters[prefix + "frames_missed"] = figures.intervalsOver(kMissedOverMs);
    state.counters[prefix + "start_interval_ms_p99"] = quantile(figures.starts, 0.99);
    state.counters[prefix + "start_interval_ms_worst"] = quantile(figures.starts, 1);
    state.counters[prefix + "start_frames_missed"] = countOver(figures.starts, kMissedOverMs);
    state.counters[prefix + "notch_to_screen_ms_median"] = quantile(figures.latencies, 0.5);
    state.counters[prefix + "notch_to_screen_ms_p95"] = quantile(figures.latencies, 0.95);
    state.counters[prefix + "notch_to_screen_ms_worst"] = quantile(figures.latencies, 1);
    state.counters[prefix + "first_notch_to_screen_ms_worst"] = quantile(figures.firsts, 1);
    state.counters[prefix + "sync_ms_worst"] = figures.worstSync;
    state.counters[prefix + "render_ms_worst"] = figures.worstRender;
}

// The figures of one build's two kinds of start.
struct BuildFigures {
    Figures empty; // the driver's cache empty at the start
    Figures warm;  // the cache as the build's start before left it
};

// One build's two starts: one finding the driver's cache empty, then one finding what it left.
bool spinBoth(benchmark::State& state, BuildFigures& figures, const QString& program, const char* label) {
    using tarvik::bench::DriverCache;
    const std::string name = label;
    return spin(state, figures.empty, program, DriverCache::Empty,
                (name + " (driver cache empty)").c_str()) &&
           spin(state, figures.warm, program, DriverCache::Kept, (name + " (driver cache warm)").c_str());
}

void BM_WheelScroll(benchmark::State& state) {
    const QString baseline = qEnvironmentVariable("TARVIK_BENCH_BASELINE");
    BuildFigures figures;
    BuildFigures base;
    for (auto _ : state) {
        if (!spinBoth(state, figures, {}, "this build"))
            return;
        state.SetIterationTime(quantile(figures.empty.frames, 1) / 1000);
        if (!baseline.isEmpty()) {
            state.PauseTiming();
            if (!spinBoth(state, base, baseline, "baseline"))
                return;
            state.ResumeTiming();
        }
    }
    setCounters(state, figures.empty, "");
    setCounters(state, figures.warm, "warm_");
    if (!baseline.isEmpty()) {
        setCounters(state, base.empty, "baseline_");
        setCounters(state, base.warm, "baseline_warm_");
    }
    state.counters["aim_frame_ms"] = 16;
}
// Manual time: the worst frame so far of the starts finding the driver's cache empty.
BENCHMARK(BM_WheelScroll)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return tarvik::bench::runProgramBenchmarks(
        argc, argv, benchSeed(), g_host, g_failed,
        [](tarvik::bench::ProgramHost& host) { host.setProgramVariable(u"TARVIK_FRAME_TIMES"_s, u"1"_s); });
}
