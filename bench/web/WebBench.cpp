// A web widget page's bridge update with unchanged inputs (what every redraw of a tile runs): the
// aim is under 20 µs and no reload. Then the resident memory of the program and its page processes
// with 1 and with 20 web tiles of one origin.
#include "DevServer.h"
#include "SeedState.h"
#include "support/WebPageLoad.h"
#include "widgets/web/WebEngineSetup.h"
#include "widgets/web/widget/WidgetWebBridge.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace tarvik;

namespace {

std::unique_ptr<devserver::DevServer> g_dev;
QWebEngineProfile* g_profile = nullptr;

// One web tile: a page with its bridge on the seed's widget page.
struct Tile {
    QWebEnginePage page{g_profile};
    widgets::web::WidgetWebBridge bridge{widgets::web::WidgetWebEnvironment{}, nullptr};
    int loads = 0;

    explicit Tile(const QString& asset) {
        QObject::connect(&page, &QWebEnginePage::loadStarted, [this] { ++loads; });
        bridge.setUrl(g_dev->server().url(u"/view/"_s + asset));
        bridge.setAssetId(asset);
        bridge.attach(&page);
    }
};

void BM_BridgeUpdateUnchanged(benchmark::State& state) {
    Tile tile(u"a-research-dashboard"_s);
    if (!bench::waitForPageLoad(tile.page)) {
        state.SkipWithError("the page did not load");
        return;
    }
    const int before = tile.loads;
    for (auto _ : state)
        tile.bridge.update();
    state.counters["reloads"] = tile.loads - before;
}
BENCHMARK(BM_BridgeUpdateUnchanged)->Unit(benchmark::kMicrosecond);

// Proportional resident kilobytes (shared pages split between their processes) of this process
// and every process below it (the engine's page processes).
long residentKilobytes() {
    const qint64 self = QCoreApplication::applicationPid();
    std::vector<qint64> family{self};
    long total = 0;
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Parents before children is not guaranteed: repeat until nothing new joins.
    for (bool grew = true; grew;) {
        grew = false;
        for (const QString& entry : entries) {
            bool isPid = false;
            const qint64 pid = entry.toLongLong(&isPid);
            if (!isPid || std::find(family.begin(), family.end(), pid) != family.end())
                continue;
            QFile stat(u"/proc/"_s + entry + u"/stat"_s);
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> fields = stat.readAll().split(')').value(1).trimmed().split(' ');
            if (fields.size() > 1 &&
                std::find(family.begin(), family.end(), fields[1].toLongLong()) != family.end()) {
                family.push_back(pid);
                grew = true;
            }
        }
    }
    for (qint64 pid : family) {
        QFile rollup(u"/proc/"_s + QString::number(pid) + u"/smaps_rollup"_s);
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : rollup.readAll().split('\n'))
            if (line.startsWith("Pss:"))
                total += line.mid(4).trimmed().split(' ').value(0).toLong();
    }
    return total;
}

void printMemory() {
    for (int count : {1, 20}) {
        std::vector<std::unique_ptr<Tile>> tiles;
        for (int i = 0; i < count; ++i) {
            tiles.push_back(std::make_unique<Tile>(u"tile-"_s + QString::number(i)));
            bench::waitForPageLoad(tiles.back()->page);
        }
        std::printf("resident memory (PSS, with page processes) with %d web tile%s of one origin: %.1f MB\n",
                    count, count == 1 ? "" : "s", static_cast<double>(residentKilobytes()) / 1024.0);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    widgets::web::initializeWebEngine();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_dev = std::make_unique<devserver::DevServer>(
        devserver::SeedState::load(QString::fromUtf8(TARVIK_DEVSERVER_DEFAULT_SEED)));
    g_dev->start();
    g_profile = new QWebEngineProfile(&app); // off the record
    benchmark::RunSpecifiedBenchmarks();
    printMemory();
    benchmark::Shutdown();
    g_dev.reset();
    return 0;
}
