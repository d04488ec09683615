// The real program left alone, on an X server of its own (Xvfb, software GL) against the dev server,
// signed in: its processor time, in per cent of one core, over a span in which nobody touches it.
//
// - BM_Quiet: a scene of one document, where nothing moves (aim: under 2 %).
// - BM_PulsingDot: the scene with a running job, whose card's status dot pulses; the only pixels
//   that change are the dot's.
// - BM_ComposerFocused: the quiet scene with the job composer's text field focused, its caret
//   blinking; then 20 letters typed into it, 100 ms apart: the processor time of one key stroke
//   (key_ms, of it key_window_ms and key_drawing_ms).
// - BM_PulsingDotComposerFocused: the running job's scene with the composer focused: the dot
//   pulsing and the caret blinking.
//
// Counters: cpu_pct (every thread), window_pct (the main thread), drawing_pct (the render thread and
// llvmpipe's). TARVIK_BENCH_SECONDS sets the span (20 s unless told). TARVIK_BENCH_SHOT=<folder>
// saves a picture of the screen at the start of each span (ImageMagick `import`), to see that the
// state is the one meant. With TARVIK_BENCH_BASELINE naming another build of tarvik, each state is
// measured on that build too and its figures are printed beside as baseline_*.
//
// The benchmark re-runs itself inside a private D-Bus session with a keyring daemon and a temporary
// home; it needs Xvfb, dbus-run-session, gnome-keyring-daemon and xdotool.

#include "support/RealProgram.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr char quietScene[] = "s-bench-quiet";
constexpr char runningScene[] = "s-launch"; // the seed's scene with a running job

// The seed with a scene of a single document added to the studio.
boost::json::object benchSeed() {
    return tarvik::bench::seedWithScenes(
        {{.id = quietScene,
          .name = "Notes",
          .cells = boost::json::array{boost::json::object{
              {"id", "s-bench-quiet-note"},
              {"name", "Notes"},
              {"type", "tarvik/note"},
              {"createdAt", "2026-12-01T09:00:00.000Z"},
              {"widgetData",
               {{"type", "document"}, {"title", "Notes"}, {"content", "Nothing moves here."}}}}}}});
}

QString sceneLink(const char* scene) {
    return tarvik::bench::benchSceneLink(scene);
}

tarvik::bench::ProgramHost* g_host = nullptr;
bool g_failed = false;

double spanSeconds() {
    bool ok = false;
    const double seconds = qEnvironmentVariable("TARVIK_BENCH_SECONDS").toDouble(&ok);
    return ok && seconds > 0 ? seconds : 20;
}

struct Figures {
    double cpuPct = 0;
    double windowPct = 0;
    double drawingPct = 0;
    // Per key stroke typed into the composer, in ms of processor time.
    double keyMs = 0;
    double keyWindowMs = 0;
    double keyDrawingMs = 0;
};

enum class State { Quiet, PulsingDot, ComposerFocused, PulsingDotComposerFocused };

bool pulses(State state) {
    return state == State::PulsingDot || state == State::PulsingDotComposerFocused;
}

bool focusesComposer(State state) {
    return state == State::ComposerFocused || state == State::PulsingDotComposerFocused;
}

// Starts `program` in `state`, lets it settle, and measures it over the span.
bool measure(benchmark::State& bm, State state, const QString& program, const std::string& label,
             Figures& out) {
    const char* scene = pulses(state) ? runningScene : quietScene;
    if (!g_host->start({sceneLink(scene)}, program) || !g_host->waitForMark(u"scenes-drawn"_s, 60s)) {
        bm.SkipWithError(g_host->error().toStdString().c_str());
        g_failed = true;
        return false;
    }
    // The scene's load and first drawing; a pulsing dot never lets the program be idle, so that
    // wait ends at its time-out, a few seconds on.
    g_host->waitIdle(pulses(state) ? 6s : 60s);
    // The start's own link can be routed before the scene list has come in, and the window then
    // shows the newest scene (the running job's) instead: the link is handed over once more.
    if (!pulses(state))
        g_host->openLink(sceneLink(scene));
    if (focusesComposer(state)) {
        // The composer's text field sits at the foot of the scene page; a click there focuses it.
        // The window is the program's only one on the display, without a window manager.
        if (!g_host->xdotool({u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"."_s,
                              u"windowfocus"_s, u"--sync"_s, u"mousemove"_s, u"--window"_s, u"%1"_s, u"760"_s,
                              u"760"_s, u"click"_s, u"1"_s, u"mousemove"_s, u"1590"_s, u"990"_s})) {
            bm.SkipWithError("xdotool failed");
            g_failed = true;
            return false;
        }
        g_host->waitIdle(3s);
    }
    g_host->shoot(QString::fromStdString(label));
    if (focusesComposer(state) && !qEnvironmentVariableIsEmpty("TARVIK_BENCH_SHOT")) {
        QThread::msleep(500); // half a blink on: the caret shows in one picture of the two
        g_host->shoot(QString::fromStdString(label + "-later"));
    }
    const double span = spanSeconds();
    const double cpu = g_host->cpuSeconds();
    const double window = g_host->cpuSeconds(true);
    const double drawing = g_host->drawingSeconds();
    QThread::msleep(static_cast<unsigned long>(span * 1000));
    out.cpuPct = 100 * (g_host->cpuSeconds() - cpu) / span;
    out.windowPct = 100 * (g_host->cpuSeconds(true) - window) / span;
    out.drawingPct = 100 * (g_host->drawingSeconds() - drawing) / span;
    std::fprintf(stderr, "%s: cpu %.1f %% window %.1f %% drawing %.1f %%\n", label.c_str(), out.cpuPct,
                 out.windowPct, out.drawingPct);
    if (state == State::ComposerFocused) {
        constexpr int keys = 20;
        const double keyCpu = g_host->cpuSeconds();
        const double keyWindow = g_host->cpuSeconds(true);
        const double keyDrawing = g_host->drawingSeconds();
        // The caret's blinks over the typing's two seconds count too, as they do for a person.
        if (!g_host->xdotool({u"type"_s, u"--delay"_s, u"100"_s, QString(keys, u'a')})) {
            bm.SkipWithError("xdotool failed");
            g_failed = true;
            return false;
        }
        g_host->waitIdle(10s);
        out.keyMs = 1000 * (g_host->cpuSeconds() - keyCpu) / keys;
        out.keyWindowMs = 1000 * (g_host->cpuSeconds(true) - keyWindow) / keys;
        out.keyDrawingMs = 1000 * (g_host->drawingSeconds() - keyDrawing) / keys;
        std::fprintf(stderr, "%s: a key stroke %.1f ms, window %.1f ms, drawing %.1f ms\n", label.c_str(),
                     out.keyMs, out.keyWindowMs, out.keyDrawingMs);
    }
    g_host->stop();
    return true;
}

void run(benchmark::State& bm, State state, const char* name) {
    const QString baseline = qEnvironmentVariable("TARVIK_BENCH_BASELINE");
    Figures figures;
    Figures base;
    for (auto _ : bm) {
        if (!measure(bm, state, {}, std::string(name), figures))
            return;
        bm.SetIterationTime(figures.cpuPct / 100);
        if (!baseline.isEmpty() && !measure(bm, state, baseline, std::string(name) + "-baseline", base))
            return;
    }
    bm.counters["cpu_pct"] = figures.cpuPct;
    bm.counters["window_pct"] = figures.windowPct;
    bm.counters["drawing_pct"] = figures.drawingPct;
    if (state == State::ComposerFocused) {
        bm.counters["key_ms"] = figures.keyMs;
        bm.counters["key_window_ms"] = figures.keyWindowMs;
        bm.counters["key_drawing_ms"] = figures.keyDrawingMs;
        if (!baseline.isEmpty()) {
            bm.counters["baseline_key_ms"] = base.keyMs;
            bm.counters["baseline_key_window_ms"] = base.keyWindowMs;
            bm.counters["baseline_key_drawing_ms"] = base.keyDrawingMs;
        }
    }
    if (!baseline.isEmpty()) {
        bm.counters["baseline_cpu_pct"] = base.cpuPct;
        bm.counters["baseline_window_pct"] = base.windowPct;
        bm.counters["baseline_drawing_pct"] = base.drawingPct;
    }
}

// Manual time: the processor seconds used per second of the span.
void BM_Quiet(benchmark::State& bm) {
    run(bm, State::Quiet, "quiet");
}
BENCHMARK(BM_Quiet)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PulsingDot(benchmark::State& bm) {
    run(bm, State::PulsingDot, "pulsing-dot");
}
BENCHMARK(BM_PulsingDot)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ComposerFocused(benchmark::State& bm) {
    run(bm, State::ComposerFocused, "composer-focused");
}
BENCHMARK(BM_ComposerFocused)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PulsingDotComposerFocused(benchmark::State& bm) {
    run(bm, State::PulsingDotComposerFocused, "pulsing-dot-composer-focused");
}
BENCHMARK(BM_PulsingDotComposerFocused)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return tarvik::bench::runProgramBenchmarks(argc, argv, benchSeed(), g_host, g_failed);
}
