// The local tools' costs: a call of a kit tool that does nothing, through the executor (the kit's
// bookkeeping, the race, the log line and the result's JSON text), and a shell command in the
// sandbox against the same command started plainly. Each benchmark reports the median and the 99th
// percentile of single calls as counters.
#include "device/DeviceServices.h"
#include "device/files/FileTools.h"
#include "device/files/FilesFolder.h"
#include "device/shell/ShellCommand.h"
#include "device/shell/ShellTools.h"
#include "device/tools/LocalToolExecutor.h"
#include "device/tools/TarvikToolKit.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

// Three benchmarks time single calls with a steady clock, collect the times in microseconds and
// pass them to one helper that turns them into percentile counters. The two tool benchmarks start
// a coroutine through the executor and learn of its end from a flag that the coroutine sets. The
// no-op call has to end before the starting call returns, while the shell command is waited for in
// a Qt event loop. The plain command bypasses the executor and gives the baseline for the
// sandboxed one.
extern char** environ;

using namespace Qt::Literals::StringLiterals;
using namespace tarvik;
using Steady = std::chrono::steady_clock;

namespace {

// Log lines go nowhere: the sink's own cost is not the kit's.
class NullSink final : public model::LogSink {
  public:
    void write(const model::LogEntry&) override {}
};

// Sorts its own copy, so the caller's samples keep their order. There must be at least one sample:
// with none, `size() - 1` wraps around.
void report(benchmark::State& state, std::vector<double> micros, const char* unit, double scale) {
    std::sort(micros.begin(), micros.end());
    // Rounds the rank down, without interpolating: with 30 samples, p50 is index 14 and p99 is
    // index 28 (0.99 * 29 = 28.71), the second slowest call.
    const auto at = [&](double q) { return micros[static_cast<std::size_t>(q * double(micros.size() - 1))]; };
    state.counters[std::string("p50_") + unit] = at(0.5) / scale;
    state.counters[std::string("p99_") + unit] = at(0.99) / scale;
}

double since(Steady::time_point start) {
    return std::chrono::duration<double, std::micro>(Steady::now() - start).count();
}

// The task starts running as soon as it is called. `name` and `input` are taken by value so that
// they live in the coroutine's frame; `executor` and `done` are references and must outlive the
// task.
QCoro::Task<device::LocalToolResult> drive(device::LocalToolExecutor& executor, QString name,
                                           device::JSONObject input, bool& done) {
    device::LocalToolResult r = co_await executor.execute(std::move(name), std::move(input), u"bench"_s);
    done = true;
    co_return r;
}

void BM_KitNoOpCallsThroughExecute(benchmark::State& state) {
    model::setLogSink(std::make_shared<NullSink>());
    model::ManualClock clock;
    device::TarvikToolKit kit(clock);
    device::FilesFolder folder(nullptr);
    device::ShellTools shell(folder, QString(), QString());
    device::FileTools files(folder);
    device::LocalToolExecutor executor(kit, folder, shell, files);
    device::ToolHandler noop = [](device::JSONObject,
                                  device::ToolCallContext) -> QCoro::Task<device::JSONObject> {
        co_return device::JSONObject{};
    };
    kit.registerProvider({u"bench"_s, u"Bench"_s, u"terminal"_s, {device::Tool{u"noop"_s, 30, noop}}});
    std::vector<double> micros;
    micros.reserve(10000);
    for (auto _ : state) {
        // The calls are looped here because the benchmark runs one iteration: the framework's own
        // time covers the whole batch, the counters a single call.
        for (int i = 0; i < 10000; ++i) {
            bool done = false;
            const auto start = Steady::now();
            auto task = drive(executor, u"noop"_s, {}, done);
            micros.push_back(since(start));
            // Without an event loop here, a call that suspended would have been timed only up to
            // its first suspension.
            if (!done)
                state.SkipWithError("a no-op call did not end at once");
        }
    }
    report(state, micros, "us", 1.0);
    model::setLogSink(nullptr);
}
BENCHMARK(BM_KitNoOpCallsThroughExecute)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SandboxedTrue(benchmark::State& state) {
    model::setLogSink(std::make_shared<NullSink>());
    QTemporaryDir home;
    device::DeviceDependencies deps{&model::Clock::system(),
                                    nullptr,
                                    device::ShellSandbox::findBwrap(),
                                    home.filePath(u"scratch"_s),
                                    {},
                                    {},
                                    {},
                                    {}};
    if (deps.bwrap.isEmpty()) {
        state.SkipWithError("bubblewrap is not installed");
        return;
    }
    // `deps` is moved from here, so the check of `bwrap` has to come before.
    device::DeviceServices device(std::move(deps));
    device.start();
    device::JSONObject input;
    input["command"] = "true";
    std::vector<double> micros;
    for (auto _ : state) {
        bool done = false;
        const auto start = Steady::now();
        auto task = drive(device.executor(), u"local_bash_exec"_s, input, done);
        QEventLoop loop;
        // Sleeps until events arrive, then looks at the flag again; a call that has already ended
        // skips the loop.
        while (!done)
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        micros.push_back(since(start));
    }
    // Samples are in microseconds: 2500 is reported as 2.5 ms.
    report(state, micros, "ms", 1000.0);
    model::setLogSink(nullptr);
}
BENCHMARK(BM_SandboxedTrue)->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_PlainShTrue(benchmark::State& state) {
    std::vector<double> micros;
    char sh[] = "/bin/sh";
    char c[] = "-c";
    char cmd[] = "true";
    char* argv[] = {sh, c, cmd, nullptr};
    for (auto _ : state) {
        const auto start = Steady::now();
        pid_t pid = -1;
        // posix_spawn returns the error number itself, so any value but zero is a failure.
        if (posix_spawn(&pid, sh, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("sh could not start");
            return;
        }
        int status = 0;
        // Waits for the shell to exit, so the sample covers its whole life, and reaps it so that
        // no zombies pile up.
        waitpid(pid, &status, 0);
        micros.push_back(since(start));
    }
    report(state, micros, "ms", 1000.0);
}
BENCHMARK(BM_PlainShTrue)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Has to exist before the benchmarks run, as the sandboxed one processes Qt events.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
