// To-do list pages at size. A cache hit: the bundle in use looked up on disk (current.json read and
// decoded, the entry file's existence checked) as every tile does before it asks the server. A cold
// scene: thirty tiles of one experience refresh an empty cache together; they share one manifest
// fetch and one download (counted), and the time until every tile's bundle is ready is measured.
// The resident memory of the process after the run is printed as a counter.
#include "scene/experience/ExperienceCache.h"

#include "api/APIEnvironment.h"
#include "api/APIService.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "support/FakeServer.h"
#include "support/TokenAuth.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <memory>
#include <vector>

using namespace tarvik;
using namespace Qt::Literals::StringLiterals;
using tarvik::testing::FakeServer;
using tarvik::testing::Request;
using tarvik::testing::Response;

namespace {

const QString kExperience = u"tarvik/todolist"_s;

class QuietLog final : public model::LogSink {
  public:
    void write(const model::LogEntry&) override {}
};

// The server's address and a signed-in token; a sign-in is never renewed here.
class BenchEnvironment final : public api::APIEnvironment {
  public:
    QString serverURL;
    std::optional<QString> token;
    QString currentServerURL() const override { return serverURL; }
    std::optional<QString> currentToken() const override { return token; }
    QCoro::Task<bool> renewSignIn() override { co_return false; }
};

// A workspace server publishing one to-do bundle of about 40 KB.
struct Stage {
    Stage() {
        server.start();
        auth.install(server);
        env.serverURL = server.baseUrl().toString();
        env.token = QString::fromUtf8(auth.validToken());
        bundle = "<!doctype html><title>To-do</title>" + QByteArray(40 * 1024, 'x');
        const boost::json::object manifest{{"id", "tarvik/todolist"},
                                           {"version", "1"},
                                           {"entrypoint", "index.html"},
                                           {"bundleUrl", "/bundles/todo.html"},
                                           {"sha256", scene::experience::sha256Hex(bundle).toStdString()},
                                           {"bytes", bundle.size()}};
        server.route("GET", u"/api/asset-experiences/tarvik/todolist/manifest"_s,
                     [manifest](const Request&) { return Response::json(200, manifest); });
        server.route("GET", u"/bundles/:name"_s,
                     [this](const Request&) { return Response::bytes(200, bundle, "text/html"); });
    }
    qsizetype manifests() const {
        return server.requestsTo("GET", u"/api/asset-experiences/tarvik/todolist/manifest"_s).size();
    }
    qsizetype downloads() const { return server.requestsTo("GET", u"/bundles/:name"_s).size(); }

    FakeServer server;
    testing::TokenAuth auth;
    BenchEnvironment env;
    model::ManualClock clock;
    api::APIService api{env, clock};
    QByteArray bundle;
};

// Runs the refreshes to their end on this thread; false when one failed.
bool refreshAll(scene::experience::ExperienceCache& cache, int tiles) {
    int pending = tiles;
    bool failed = false;
    std::vector<QCoro::Task<void>> running;
    running.reserve(static_cast<std::size_t>(tiles));
    for (int i = 0; i < tiles; ++i) {
        running.push_back(
            [](scene::experience::ExperienceCache& c, int& left, bool& bad) -> QCoro::Task<void> {
                try {
                    co_await c.ensureCachedExperience(kExperience);
                } catch (...) {
                    bad = true;
                }
                --left;
            }(cache, pending, failed));
    }
    while (pending > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return !failed;
}

double residentMegabytes() {
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

void BM_CacheHit(benchmark::State& state) {
    Stage stage;
    QTemporaryDir root;
    scene::experience::ExperienceCache cache(stage.api, root.path());
    if (!refreshAll(cache, 1)) {
        state.SkipWithError("the bundle did not download");
        return;
    }
    for (auto _ : state) {
        auto found = cache.loadCachedExperience(kExperience);
        benchmark::DoNotOptimize(found);
        if (!found) {
            state.SkipWithError("the cached bundle was not found");
            break;
        }
    }
}
BENCHMARK(BM_CacheHit)->Name("Experience/CacheHit")->Unit(benchmark::kMicrosecond);

void BM_ThirtyTilesCold(benchmark::State& state) {
    Stage stage;
    qsizetype manifests = 0;
    qsizetype downloads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir root;
        scene::experience::ExperienceCache cache(stage.api, root.path());
        stage.server.clearRequests();
        state.ResumeTiming();
        if (!refreshAll(cache, 30)) {
            state.SkipWithError("a refresh failed");
            break;
        }
        manifests = stage.manifests();
        downloads = stage.downloads();
    }
    state.counters["manifest fetches"] = double(manifests);
    state.counters["downloads"] = double(downloads);
    state.counters["resident MB"] = residentMegabytes();
}
BENCHMARK(BM_ThirtyTilesCold)
    ->Name("Experience/ThirtyTilesCold")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    model::setLogSink(std::make_shared<QuietLog>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
