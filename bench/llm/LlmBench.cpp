// Tokens per second of the on-device model through the application's path against the runtime's
// own command line ("complete") on the same model, prompt, sampling and threads, and the time from
// the request to the first chunk. A chunk of the worker is one token's text.
#include "TinyGguf.h"

#include "device/llm/SidecarRuntime.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <exception>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace tarvik::device;

namespace {

// Measures text generation in two ways and reports tokens per second for each: through
// SidecarRuntime, and by starting the command line as a process. setup() prepares one model and
// configuration for both, and run() lets the blocking benchmark code wait for coroutines. Both
// benchmarks take their own time and hand it to the library, so loading the model or starting the
// process does not count. These constants feed both sides and keep them comparable.
constexpr int kTokens = 300;
constexpr int kThreads = 2;
const QString kPrompt = u"Say something"_s;

struct Setup {
    // Holds the generated model when no real one is given; the folder is removed when the static
    // Setup is destroyed at exit.
    QTemporaryDir dir;
    QString model;
    SidecarConfig config;
    // False makes both benchmarks skip with an error instead of running.
    bool ok = false;
};

// The lambda runs once, on the first call, and both benchmarks share its result.
Setup& setup() {
    static Setup s = [] {
        Setup out;
        out.config = SidecarRuntime::standard();
        out.config.script = QStringLiteral(LLM_SCRIPT);
        out.config.threads = kThreads;
        const QString real = qEnvironmentVariable("TARVIK_LLM_BENCH_MODEL");
        // With the variable set, the models folder is the one that holds the named file; otherwise
        // a tiny model is written into a fresh folder. Either way the model lies directly inside
        // modelsFolder.
        if (!real.isEmpty()) {
            out.model = QFileInfo(real).absoluteFilePath();
            out.config.modelsFolder = QFileInfo(real).absolutePath();
        } else {
            out.config.modelsFolder = out.dir.filePath(u"models"_s);
            QDir().mkpath(out.config.modelsFolder);
            out.model = out.config.modelsFolder + u"/tiny.gguf"_s;
            tarvik::device::test::writeTinyModel(out.model);
        }
        out.ok =
            QFileInfo::exists(out.config.runtimeFolder + u"/node_modules/node-llama-cpp/package.json"_s) &&
            !out.config.node.isEmpty() && QFileInfo::exists(out.model);
        return out;
    }();
    return s;
}

// Runs a task to its end on the event loop.
template <class T> T run(QCoro::Task<T> task) {
    // An optional lets T be a type without a default constructor.
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    // The lambda captures nothing and gets everything as parameters, which the coroutine frame
    // keeps. Captures would live in the temporary closure and dangle after the first suspension.
    // The references stay valid because the caller does not return before done is set.
    [](QCoro::Task<T> t, std::optional<T>& v, std::exception_ptr& e, bool& d) -> QCoro::Task<void> {
        try {
            v.emplace(co_await std::move(t));
        } catch (...) {
            e = std::current_exception();
        }
        // Set after both the normal and the failing path, so an exception also ends the wait
        // below.
        d = true;
    }(std::move(task), value, error, done);
    // Blocks until events arrive rather than spinning; a task that has already finished skips the
    // loop.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

// The template cannot hold an optional of void, so the task is wrapped in one that yields true.
// The inner call passes a Task<bool> and so picks the template, not this overload again.
void run(QCoro::Task<void> task) {
    run([](QCoro::Task<void> t) -> QCoro::Task<bool> {
        co_await std::move(t);
        co_return true;
    }(std::move(task)));
}

void BM_ApplicationPath(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ok) {
        state.SkipWithError("the model runtime is not installed");
        return;
    }
    SidecarRuntime runtime(s.config);
    // Loaded once, before the loop, and reused by every iteration.
    const auto model = run(runtime.loadFile(s.model));
    GenerationRequest request;
    request.messages = {{u"user"_s, kPrompt}};
    double tokens = 0, seconds = 0, firstChunk = 0;
    for (auto _ : state) {
        int chunks = 0;
        QElapsedTimer clock;
        qint64 first = -1;
        clock.start();
        run(runtime.generate(model, request, [&](const QString&) {
            if (first < 0)
                first = clock.nsecsElapsed();
            // True for chunks 1 to 299 and false at the 300th.
            return ++chunks < kTokens;
        }));
        const double elapsed = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(elapsed);
        tokens += chunks;
        seconds += elapsed;
        firstChunk += double(first) / 1e6;
    }
    // Total tokens over total time, not a mean of rates: 300 tokens in 10 s and 300 in 20 s give
    // 20 per second, not 22.5.
    state.counters["tokens_per_s"] = tokens / seconds;
    state.counters["first_chunk_ms"] = firstChunk / double(state.iterations());
}

// The runtime's own command line: one completion of the same length, its "Response duration".
void BM_RuntimeCommandLine(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ok) {
        state.SkipWithError("the model runtime is not installed");
        return;
    }
    const QString cli = s.config.runtimeFolder + u"/node_modules/node-llama-cpp/dist/cli/cli.js"_s;
    // The seconds part is optional: "2s 345ms" gives 2.345 s, and "850ms" leaves the first group
    // empty, which converts to 0 and gives 0.85 s.
    static const QRegularExpression duration(u"Response duration: (?:(\\d+)s )?(\\d+)ms"_s);
    double seconds = 0;
    for (auto _ : state) {
        QProcess process;
        // Merged so that the duration is found whichever stream it is printed on.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(s.config.node, {cli,
                                      u"complete"_s,
                                      u"--model"_s,
                                      s.model,
                                      u"--text"_s,
                                      kPrompt,
                                      u"--maxTokens"_s,
                                      QString::number(kTokens),
                                      u"--timing"_s,
                                      u"--gpu"_s,
                                      u"false"_s,
                                      u"--threads"_s,
                                      QString::number(kThreads),
                                      u"--temperature"_s,
                                      u"0.7"_s,
                                      u"--topK"_s,
                                      u"0"_s,
                                      u"--topP"_s,
                                      u"1"_s,
                                      u"--minP"_s,
                                      u"0"_s,
                                      u"--repeatPenalty"_s,
                                      u"1"_s});
        // Gives the process the end of its standard input, so it cannot wait for more.
        process.closeWriteChannel();
        process.waitForFinished(120000);
        const auto match = duration.match(QString::fromUtf8(process.readAll()));
        if (!match.hasMatch()) {
            state.SkipWithError("the command line printed no response duration");
            return;
        }
        const double elapsed = match.captured(1).toDouble() + match.captured(2).toDouble() / 1000.0;
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    state.counters["tokens_per_s"] = kTokens * double(state.iterations()) / seconds;
}

} // namespace

// The iteration counts are fixed, as one iteration is a whole generation.
BENCHMARK(BM_ApplicationPath)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RuntimeCommandLine)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must exist before the benchmarks run, because run() processes its events.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
