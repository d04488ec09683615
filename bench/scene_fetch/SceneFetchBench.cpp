// A scene fetch answer as the server writes it (see WireScene.h), held in memory: a bare Boost.JSON
// parse and free of its bytes, a simdjson DOM parse of the same bytes, the decode into the wire
// payload (parse included), and decode plus conversion into the records the data store applies, each
// cell converted as it is read as a fetch does (with their freeing, and without) — the work a 200
// answer costs once its bytes have arrived — and the bare parse and the decode with conversion in turn, for a
// ratio that a busy machine moves less. Each at 5,000 cells and at 50,000 for scaling. After the runs, five
// rounds time the decode, the decode with conversion, the whole of a fetch's worker (the decode with
// conversion and the body's digest beside it), the Boost.JSON parse, the simdjson DOM parse and Node's
// JSON.parse of the same bytes one after the other (Node in a child process, fed the bytes through a file),
// each by its wall time and by the processor time of all of its program's threads, and the program prints
// the ratios to each, with the peak and held memory. "--rounds_only" gives the memory
// and the rounds of the smaller scene alone; SCENE_FETCH_PROFILE=<n> in the environment runs n decodes
// with conversion of the smaller scene and nothing else, for a profiler.
#include "WireScene.h"

#include "api/fetch/AppliedFetch.h"
#include "api/fetch/SceneFetch.h"
#include "api/wire/FetchPayload.h"
#include "model/coding/CodingJSON.h"

#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <boost/json.hpp>
#include <simdjson.h>

#include <malloc.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace tarvik;

namespace {

namespace json = boost::json;

const std::string& scene(int cells) {
    static std::map<int, std::string> scenes;
    auto it = scenes.find(cells);
    if (it == scenes.end())
        it = scenes.emplace(cells, bench::makeWireScene({.cells = cells})).first;
    return it->second;
}

const simdjson::padded_string& paddedScene(int cells) {
    static std::map<int, simdjson::padded_string> scenes;
    auto it = scenes.find(cells);
    if (it == scenes.end())
        it = scenes.emplace(cells, simdjson::padded_string(scene(cells))).first;
    return it->second;
}

void bytesProcessed(benchmark::State& state, std::size_t size) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void BM_BoostParseAndFree(benchmark::State& state) {
    const std::string& bytes = scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto v = json::parse(bytes);
        benchmark::DoNotOptimize(v);
    }
    bytesProcessed(state, bytes.size());
}

void BM_SimdjsonDOM(benchmark::State& state) {
    const auto& bytes = paddedScene(static_cast<int>(state.range(0)));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element doc;
        if (parser.parse(bytes).get(doc) != simdjson::SUCCESS)
            state.SkipWithError("simdjson refused the scene");
        benchmark::DoNotOptimize(doc);
    }
    bytesProcessed(state, bytes.size());
}

// The same bytes as the HTTP layer hands them to the decoder: a reply's body, with room behind it.
const QByteArray& sceneBody(const std::string& bytes) {
    static std::map<const std::string*, QByteArray> bodies;
    auto it = bodies.find(&bytes);
    if (it == bodies.end()) {
        QByteArray body = QByteArray::fromStdString(bytes);
        model::padForReading(body);
        it = bodies.emplace(&bytes, std::move(body)).first;
    }
    return it->second;
}

api::ServerFetchPayload decodePayload(const std::string& bytes) {
    return model::sharedJSONDecoder().decode<api::ServerFetchPayload>(sceneBody(bytes));
}

void BM_DecodePayload(benchmark::State& state) {
    const std::string& bytes = scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto payload = decodePayload(bytes);
        benchmark::DoNotOptimize(payload);
    }
    bytesProcessed(state, bytes.size());
}

// Decodes and converts the scene of `cells` cells, and frees the records.
void decodeAndConvert(benchmark::State& state, const std::string& bytes, std::size_t cells) {
    auto applied = api::AppliedFetch::decode(sceneBody(bytes), QStringLiteral("scn_1"));
    if (applied.assetsChanged.size() != cells)
        state.SkipWithError("the scene lost cells");
    benchmark::DoNotOptimize(applied);
}

void BM_DecodeAndConvert(benchmark::State& state) {
    const auto cells = static_cast<std::size_t>(state.range(0));
    const std::string& bytes = scene(static_cast<int>(cells));
    for (auto _ : state)
        decodeAndConvert(state, bytes, cells);
    bytesProcessed(state, bytes.size());
}

// The same, with the records freed outside the timing: a scene's records are kept while it is open,
// and much of the time above is the freeing of their many small blocks.
void BM_DecodeAndConvertKept(benchmark::State& state) {
    const std::string& bytes = scene(static_cast<int>(state.range(0)));
    const QString sceneId = QStringLiteral("scn_1");
    for (auto _ : state) {
        auto applied = api::AppliedFetch::decode(sceneBody(bytes), sceneId);
        benchmark::DoNotOptimize(applied);
        state.PauseTiming();
        { const auto gone = std::move(applied); }
        state.ResumeTiming();
    }
    bytesProcessed(state, bytes.size());
}

// The processor time of every thread of this process, in seconds: work that a decode or a parse hands
// to another thread counts as its own.
double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The bare parse and free, and the decode and conversion with the freeing, in turn in every
// iteration (each first in every other one): on a shared machine a benchmark's time moves by a third
// from one run to the next, and the two halves of a pair meet the same machine. Reports the ratio of
// the two sums.
void BM_PairedWithBoost(benchmark::State& state) {
    const auto cells = static_cast<std::size_t>(state.range(0));
    const std::string& bytes = scene(static_cast<int>(cells));
    double boost = 0;
    double typed = 0;
    const auto parse = [&] {
        const double start = processSeconds();
        {
            auto v = json::parse(bytes);
            benchmark::DoNotOptimize(v);
        }
        boost += processSeconds() - start;
    };
    const auto decode = [&] {
        const double start = processSeconds();
        decodeAndConvert(state, bytes, cells);
        typed += processSeconds() - start;
    };
    bool parseFirst = true;
    for (auto _ : state) {
        if (parseFirst) {
            parse();
            decode();
        } else {
            decode();
            parse();
        }
        parseFirst = !parseFirst;
    }
    const double pairs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["boost_ms"] = boost * 1000.0 / pairs;
    state.counters["typed_ms"] = typed * 1000.0 / pairs;
    state.counters["ratio"] = boost > 0 ? typed / boost : 0.0;
    bytesProcessed(state, bytes.size());
}

// Five runs each, compared by their medians: the allocator's state after the run before moves a
// single run's time by a third.
void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_BoostParseAndFree)->Apply(sizes);
BENCHMARK(BM_SimdjsonDOM)->Apply(sizes);
BENCHMARK(BM_DecodePayload)->Apply(sizes);
BENCHMARK(BM_DecodeAndConvert)->Apply(sizes);
BENCHMARK(BM_DecodeAndConvertKept)->Apply(sizes);
BENCHMARK(BM_PairedWithBoost)
    ->Apply(sizes)
    ->MinTime(1.0)
    ->ComputeStatistics("max", [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    });

// --- memory ----------------------------------------------------------------------------------------

std::size_t heapInUse() {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

std::size_t statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stoul(line.substr(prefix.size()));
    return 0;
}

struct Measured {
    std::size_t peak = 0; // bytes
    std::size_t held = 0; // bytes, as `work` reports
};

// Runs `work` in a child process and gives its resident high-water mark above the resident size at
// its start, with what `work` returns. Each figure starts from the heap as it is here: run one after
// another in one process, each left the allocator's state to the next, which moved the later peaks by
// several MiB.
Measured measureApart(const std::function<std::size_t()>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // The program decodes with a pool whose threads run already: the one a decode hands work to
        // starts here, before the mark, and its start is not counted as the decode's.
        QThreadPool::globalInstance()->start([] {});
        QThreadPool::globalInstance()->waitForDone();
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5"; // resets the high-water mark to the current size
        const std::size_t before = statusKiB("VmRSS");
        Measured m;
        m.held = work();
        const std::size_t peak = statusKiB("VmHWM");
        m.peak = peak > before ? (peak - before) * 1024 : 0;
        const bool sent = write(pipeEnds[1], &m, sizeof m) == static_cast<ssize_t>(sizeof m);
        _exit(sent ? 0 : 1);
    }
    close(pipeEnds[1]);
    Measured m;
    if (child < 0 || read(pipeEnds[0], &m, sizeof m) != static_cast<ssize_t>(sizeof m))
        m = {};
    close(pipeEnds[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return m;
}

std::size_t peakBytes(const std::function<void()>& work) {
    return measureApart([&] {
               work();
               return std::size_t{0};
           })
        .peak;
}

// The peaks over the input held of the decode and of the decode with conversion.
struct Peaks {
    std::size_t decode = 0;
    std::size_t typed = 0;
};

Peaks printMemory(int cells) {
    const std::string& bytes = scene(cells);
    const double input = static_cast<double>(bytes.size());
    const double mib = 1024.0 * 1024.0;
    const auto& padded = paddedScene(cells);
    sceneBody(bytes);
    const auto boostPeak = peakBytes([&] { benchmark::DoNotOptimize(json::parse(bytes)); });
    const auto simdPeak = peakBytes([&] {
        simdjson::dom::parser parser;
        simdjson::dom::element doc;
        benchmark::DoNotOptimize(parser.parse(padded).get(doc));
    });
    const auto decodePeak = peakBytes([&] { benchmark::DoNotOptimize(decodePayload(bytes)); });
    const auto typed = measureApart([&] {
        const std::size_t start = heapInUse();
        auto applied = api::AppliedFetch::decode(sceneBody(bytes), QStringLiteral("scn_1"));
        malloc_trim(0);
        const std::size_t held = heapInUse() - start;
        benchmark::DoNotOptimize(applied);
        return held;
    });
    const auto typedPeak = typed.peak;
    const auto held = typed.held;
    std::printf("memory, %d cells, input %.1f MiB:\n", cells, input / mib);
    std::printf("  boost parse peak       %7.1f MiB  %.2fx input\n", static_cast<double>(boostPeak) / mib,
                static_cast<double>(boostPeak) / input);
    std::printf("  simdjson DOM peak      %7.1f MiB  %.2fx input\n", static_cast<double>(simdPeak) / mib,
                static_cast<double>(simdPeak) / input);
    std::printf("  decode peak            %7.1f MiB  %.2fx input\n", static_cast<double>(decodePeak) / mib,
                static_cast<double>(decodePeak) / input);
    std::printf("  decode + convert peak  %7.1f MiB  %.2fx input\n", static_cast<double>(typedPeak) / mib,
                static_cast<double>(typedPeak) / input);
    std::printf("  held records           %7.1f MiB  %.2fx input\n", static_cast<double>(held) / mib,
                static_cast<double>(held) / input);
    return {decodePeak, typedPeak};
}

// Keeps each run's processor time beside the console output, for the ratios at the end: on a busy
// machine it varies far less than the wall-clock time.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (!run.error_occurred && (run.run_type == Run::RT_Iteration || run.aggregate_name == "median" ||
                                        run.aggregate_name == "max")) {
                const std::string name = run.run_name.function_name + "/" + run.run_name.args;
                if (const auto ratio = run.counters.find("ratio"); ratio != run.counters.end())
                    pairedRatios[name + (run.aggregate_name == "max" ? "/max" : "")] = ratio->second.value;
                if (run.aggregate_name != "max")
                    times[name] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, double> pairedRatios; // "<name>/<cells>", and "…/max" for the worst run
};

void printRatios(const std::map<std::string, double>& times, const std::map<std::string, double>& paired) {
    auto at = [&](const char* name, int cells) {
        const auto it = times.find(std::string(name) + "/" + std::to_string(cells));
        return it == times.end() ? 0.0 : it->second;
    };
    std::printf("ratios:\n");
    for (int cells : {5000, 50000}) {
        const double boost = at("BM_BoostParseAndFree", cells);
        const double simd = at("BM_SimdjsonDOM", cells);
        const double decode = at("BM_DecodePayload", cells);
        const double full = at("BM_DecodeAndConvert", cells);
        const double kept = at("BM_DecodeAndConvertKept", cells);
        if (boost <= 0 || simd <= 0)
            continue;
        std::printf("  %5d cells: decode %.2fx boost, decode+convert %.2fx boost (%.2fx with the records "
                    "kept), %.2fx simdjson DOM\n",
                    cells, decode / boost, full / boost, kept / boost, full / simd);
    }
    for (int cells : {5000, 50000}) {
        const auto name = "BM_PairedWithBoost/" + std::to_string(cells);
        const auto median = paired.find(name);
        const auto worst = paired.find(name + "/max");
        if (median != paired.end() && worst != paired.end())
            std::printf(
                "  %5d cells, in turn with the bare parse: decode+convert %.2fx boost (worst run %.2fx)\n",
                cells, median->second, worst->second);
    }
    const double small = at("BM_DecodeAndConvert", 5000);
    const double large = at("BM_DecodeAndConvert", 50000);
    if (small > 0 && large > 0)
        std::printf("  scaling: 50,000 cells take %.2fx the time of 5,000 per cell\n", large / small / 10.0);
}

// --- interleaved rounds beside Node ----------------------------------------------------------------

// Node's JSON.parse of the same bytes, timed inside a Node process: the bytes go to a file it reads
// once into a string, and each line it is sent ("7") asks for that many parses, answered on one line by
// the wall time and the processor time (of all its threads) of each, in milliseconds. It runs as Node
// normally runs, on every processor of the machine, whatever this program is pinned to: its collector's
// helper threads would otherwise share the one core with the parse they work for. Node is whichever the
// machine runs as `node`: its version, the first line it writes, stands beside its times.
class NodeParse {
  public:
    explicit NodeParse(const std::string& bytes) {
        char path[] = "/tmp/scene-fetch-bench-XXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0)
            return;
        m_path = path;
        const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        close(fd);
        if (!written)
            return;
        static const char* const kScript =
            "console.log(process.version);"
            "const text = require('fs').readFileSync(process.argv[1], 'utf8');"
            "JSON.parse(text);"
            "require('readline').createInterface({input: process.stdin}).on('line', (line) => {"
            "  const times = [];"
            "  for (let i = 0; i < Number(line); ++i) {"
            "    const start = process.hrtime.bigint();"
            "    const used = process.cpuUsage();"
            "    const value = JSON.parse(text);"
            "    const wall = Number(process.hrtime.bigint() - start) / 1e6;"
            "    const cpu = process.cpuUsage(used);"
            "    times.push(value.v === undefined ? -1 : wall, (cpu.user + cpu.system) / 1e3);"
            "  }"
            "  console.log(times.join(' '));"
            "});";
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0)
            return;
        if (pipe(fromChild) != 0) {
            close(toChild[0]);
            close(toChild[1]);
            return;
        }
        // A Node that is not there, or gone, closes its input: a write to it then fails instead of
        // ending this program.
        std::signal(SIGPIPE, SIG_IGN);
        m_child = fork();
        if (m_child == 0) {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
            close(toChild[0]);
            close(toChild[1]);
            close(fromChild[0]);
            close(fromChild[1]);
            cpu_set_t every;
            CPU_ZERO(&every);
            for (long cpu = 0, cpus = sysconf(_SC_NPROCESSORS_CONF); cpu < cpus && cpu < CPU_SETSIZE; ++cpu)
                CPU_SET(cpu, &every);
            sched_setaffinity(0, sizeof every, &every); // what the machine allows of it, else as it was
            execlp("node", "node", "-e", kScript, m_path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        m_to = fdopen(toChild[1], "w");
        m_from = fdopen(fromChild[0], "r");
        if (m_from)
            m_version = readLine();
    }
    ~NodeParse() {
        if (m_to)
            std::fclose(m_to); // Node's input ends, and so does Node
        if (m_from)
            std::fclose(m_from);
        if (m_child > 0)
            waitpid(m_child, nullptr, 0);
        if (!m_path.empty())
            unlink(m_path.c_str());
    }
    NodeParse(const NodeParse&) = delete;
    NodeParse& operator=(const NodeParse&) = delete;

    // The version of the Node measured ("v20.20.2"), as it answered first; empty when none answered.
    const std::string& version() const { return m_version; }

    // The wall and processor times of `count` parses in milliseconds, each in turn; none when Node is
    // not there or failed.
    std::vector<double> parse(int count) {
        if (!m_to || !m_from)
            return {};
        std::fprintf(m_to, "%d\n", count);
        std::fflush(m_to);
        std::istringstream in(readLine());
        std::vector<double> times;
        for (double t = 0; in >> t;)
            times.push_back(t);
        if (times.size() != 2 * static_cast<std::size_t>(count) ||
            std::any_of(times.begin(), times.end(), [](double t) { return t < 0; })) {
            std::fclose(m_to);
            m_to = nullptr;
            return {};
        }
        return times;
    }

  private:
    std::string readLine() {
        std::string line;
        for (int c = std::fgetc(m_from); c != EOF && c != '\n'; c = std::fgetc(m_from))
            line.push_back(static_cast<char>(c));
        return line;
    }

    std::string m_version;
    std::string m_path;
    pid_t m_child = -1;
    std::FILE* m_to = nullptr;
    std::FILE* m_from = nullptr;
};

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The medians of a few runs, in milliseconds: of the wall clock, and of the processor time of every
// thread of the process (as Node's are).
struct Times {
    double wall = 0;
    double cpu = 0;
};

Times medianMs(int count, const std::function<void()>& work) {
    std::vector<double> walls;
    std::vector<double> cpus;
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processSeconds();
        work();
        cpus.push_back((processSeconds() - cpuStart) * 1000.0);
        walls.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return {median(walls), median(cpus)};
}

// Node's times, as NodeParse::parse gives them.
Times nodeMedians(const std::vector<double>& times) {
    std::vector<double> walls;
    std::vector<double> cpus;
    for (std::size_t i = 0; i + 1 < times.size(); i += 2) {
        walls.push_back(times[i]);
        cpus.push_back(times[i + 1]);
    }
    return {median(walls), median(cpus)};
}

struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
};

Spread spreadOf(const std::vector<double>& v) {
    if (v.empty())
        return {};
    return {median(v), *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end())};
}

// Five rounds, each timing every one of the six in turn (the order turning by one each round) by the
// median of `perRound` runs; the ratios are taken within each round, where the six met the same
// machine, and given by their median and range over the rounds. Wall time is what a person waits for,
// and the figure compared; the processor time of all of a program's threads is given beside it, since
// helper threads (Node's collector's) shorten the one but not the other.
void printRounds(int cells, int perRound, const Peaks& peaks) {
    constexpr int kRounds = 5;
    const std::string& bytes = scene(cells);
    const auto& padded = paddedScene(cells);
    const QString sceneId = QStringLiteral("scn_1");
    simdjson::dom::parser simdParser;
    NodeParse node(bytes);
    enum Kind { decode, typed, worker, boost, simd, nodeParse, kinds };
    std::vector<double> walls[kinds];
    std::vector<double> cpus[kinds];
    bool nodeThere = true;
    // A round before the rounds, untimed: the first run of each meets a cold heap and cold pages.
    for (int round = -1; round < kRounds; ++round) {
        const int runs = round < 0 ? 1 : perRound;
        const auto keep = [&](Kind kind, Times t) {
            if (round >= 0) {
                walls[kind].push_back(t.wall);
                cpus[kind].push_back(t.cpu);
            }
        };
        for (int step = 0; step < kinds; ++step) {
            switch ((step + round + kinds) % kinds) {
            case decode:
                keep(decode, medianMs(runs, [&] {
                         auto payload = decodePayload(bytes);
                         benchmark::DoNotOptimize(payload);
                     }));
                break;
            case typed:
                keep(typed, medianMs(runs, [&] {
                         auto applied = api::AppliedFetch::decode(sceneBody(bytes), sceneId);
                         benchmark::DoNotOptimize(applied);
                     }));
                break;
            case worker:
                keep(worker, medianMs(runs, [&] {
                         auto applied = api::decodeFetchedBody(sceneBody(bytes), sceneId);
                         benchmark::DoNotOptimize(applied);
                     }));
                break;
            case boost:
                keep(boost, medianMs(runs, [&] {
                         auto v = json::parse(bytes);
                         benchmark::DoNotOptimize(v);
                     }));
                break;
            case simd:
                keep(simd, medianMs(runs, [&] {
                         simdjson::dom::element doc;
                         benchmark::DoNotOptimize(simdParser.parse(padded).get(doc));
                     }));
                break;
            case nodeParse:
                if (nodeThere) {
                    const auto t = node.parse(runs);
                    nodeThere = !t.empty();
                    if (nodeThere)
                        keep(nodeParse, nodeMedians(t));
                }
                break;
            }
        }
    }
    const double mib = 1024.0 * 1024.0;
    const double input = static_cast<double>(bytes.size());
    std::printf("rounds, %d cells (%.1f MiB), %d rounds of %d run%s each (wall time; processor time of all "
                "threads):\n",
                cells, input / mib, kRounds, perRound, perRound == 1 ? "" : "s");
    const auto line = [&](const char* name, Kind kind) {
        const auto w = spreadOf(walls[kind]);
        const auto c = spreadOf(cpus[kind]);
        std::printf("  %-28s %7.1f ms (%.1f–%.1f); processor %7.1f ms (%.1f–%.1f)\n", name, w.median, w.low,
                    w.high, c.median, c.low, c.high);
    };
    line("decode", decode);
    line("decode + convert", typed);
    line("fetch worker (+ digest)", worker);
    line("Boost.JSON parse and free", boost);
    line("simdjson DOM parse", simd);
    if (nodeThere)
        line(("Node " + node.version() + " JSON.parse").c_str(), nodeParse);
    else
        std::printf("  Node JSON.parse              not measured: no node to run, or it failed\n");
    const auto ratios = [](const std::vector<double>& of, const std::vector<double>& to) {
        std::vector<double> r;
        for (std::size_t i = 0; i < of.size() && i < to.size(); ++i)
            r.push_back(to[i] > 0 ? of[i] / to[i] : 0);
        return spreadOf(r);
    };
    for (const auto& [name, kind] : {std::pair{"decode", decode}, std::pair{"decode + convert", typed},
                                     std::pair{"fetch worker", worker}}) {
        const auto toBoost = ratios(walls[kind], walls[boost]);
        const auto toSimd = ratios(walls[kind], walls[simd]);
        std::printf("  %-17s %.2fx Boost.JSON (%.2f–%.2f), %.2fx simdjson DOM (%.2f–%.2f)", name,
                    toBoost.median, toBoost.low, toBoost.high, toSimd.median, toSimd.low, toSimd.high);
        if (nodeThere) {
            const auto toNode = ratios(walls[kind], walls[nodeParse]);
            const auto cpuToNode = ratios(cpus[kind], cpus[nodeParse]);
            std::printf(", %.2fx Node (%.2f–%.2f); processor %.2fx Node's (%.2f–%.2f)", toNode.median,
                        toNode.low, toNode.high, cpuToNode.median, cpuToNode.low, cpuToNode.high);
        }
        std::printf("\n");
    }
    std::printf("  peak on top of the input: decode %.1f MiB (%.2fx the input), decode + convert %.1f MiB "
                "(%.2fx)\n",
                static_cast<double>(peaks.decode) / mib, static_cast<double>(peaks.decode) / input,
                static_cast<double>(peaks.typed) / mib, static_cast<double>(peaks.typed) / input);
}

} // namespace

int main(int argc, char** argv) {
    // "--rounds_only": the memory and the rounds of the smaller scene alone, for a quick comparison.
    const auto roundsOnly = std::find(argv + 1, argv + argc, std::string_view("--rounds_only"));
    const bool quick = roundsOnly != argv + argc;
    if (std::getenv("SCENE_FETCH_PROFILE")) {
        const int runs = std::atoi(std::getenv("SCENE_FETCH_PROFILE"));
        const std::string& bytes = scene(5000);
        sceneBody(bytes);
        for (int i = 0; i < runs; ++i) {
            auto applied = api::AppliedFetch::decode(sceneBody(bytes), QStringLiteral("scn_1"));
            benchmark::DoNotOptimize(applied);
        }
        return 0;
    }
    if (quick) {
        std::rotate(roundsOnly, roundsOnly + 1, argv + argc);
        --argc;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (quick) {
        printRounds(5000, 7, printMemory(5000));
        return 0;
    }
    // Memory first, before the larger scene is made: its making leaves the heap far larger than
    // what the decode of the smaller one needs.
    const Peaks small = printMemory(5000);
    std::printf("scene: 5,000 cells %.1f MiB, 50,000 cells %.1f MiB\n",
                static_cast<double>(scene(5000).size()) / (1024.0 * 1024.0),
                static_cast<double>(scene(50000).size()) / (1024.0 * 1024.0));
    // The larger scene's, where its buffers are past what the allocator serves from its heap.
    const Peaks large = printMemory(50000);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter.times, reporter.pairedRatios);
    printRounds(5000, 7, small);
    printRounds(50000, 1, large);
    benchmark::Shutdown();
    return 0;
}
