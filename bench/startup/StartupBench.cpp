// Start-up of the application: from the start of a process to the first frame of the main view,
// with a cached store of 50 worlds and 2,000 scenes, offscreen, and the resident memory then.
//
// Each iteration starts this program again as a child ("--child <folder>"), which builds the
// application's composition root over the cache folder the parent filled (an in-memory keychain,
// settings in the folder), shows the main window signed in, and prints "frame <resident KiB>" once
// the main view's first frame is swapped. The parent times the child from its start to that line.

#include "kit/KitServices.h"
#include "model/core/Clock.h"
#include "services/AppServices.h"
#include "shell/entry/ShellContext.h"
#include "shell/entry/ShellServices.h"
#include "store/DataStore.h"
#include "store/cache/CacheFolder.h"
#include "support/OfflineServices.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

using namespace Qt::Literals::StringLiterals;
using namespace tarvik;

namespace {

constexpr int worldCount = 50;
constexpr int scenesPerWorld = 40;

long residentKiB() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void fillCache(const QString& directory) {
    const model::Clock& clock = model::Clock::system();
    store::CacheFolder folder(directory, clock);
    folder.create();
    std::vector<model::TKScene> worlds;
    for (int w = 0; w < worldCount; ++w) {
        model::TKScene world;
        world.id = u"world-%1"_s.arg(w);
        world.name = u"World %1"_s.arg(w);
        worlds.push_back(world);
        std::vector<model::TKScene> scenes;
        for (int s = 0; s < scenesPerWorld; ++s) {
            model::TKScene scene;
            scene.id = u"scene-%1-%2"_s.arg(w).arg(s);
            scene.name = u"Scene %1 of world %2"_s.arg(s).arg(w);
            scene.parentId = world.id;
            scene.rootSceneId = world.id;
            scenes.push_back(scene);
        }
        folder.saveOrganizationFull(world, scenes, {});
    }
    folder.saveOrganizations(worlds);
}

int runChild(int argc, char** argv, const QString& folder) {
    QApplication app(argc, argv);
    QQuickStyle::setStyle(u"Basic"_s);
    kit::installKitFonts();

    shell::ShellServices shell(std::make_unique<services::AppServices>(testing::offlineServiceParts(
                                   QDir(folder).filePath(u"settings"_s), nullptr)),
                               QDir(folder).filePath(u"cache"_s));
    QCoro::waitFor(shell.start());
    shell.context().setSignedIn(true); // the main view, over what the cache holds

    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    engine.load(QUrl(u"qrc:/qt/qml/Tarvik/Shell/Main.qml"_s));
    if (engine.rootObjects().isEmpty())
        return 2;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (!window)
        return 2;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [&] {
            std::printf("frame %ld %zu\n", residentKiB(), shell.store().rootScenes().size());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::SingleShotConnection);
    const int status = app.exec();
    for (QObject* root : engine.rootObjects())
        delete root;
    return status;
}

QString g_program;
QString g_folder;

void BM_StartupToFirstFrame(benchmark::State& state) {
    double residentMiB = 0;
    double worlds = 0;
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        child.setProcessEnvironment(env);
        const auto begin = std::chrono::steady_clock::now();
        child.start(g_program, {u"--child"_s, g_folder});
        QByteArray line;
        while (!line.contains('\n') && child.waitForReadyRead(30000))
            line += child.readAllStandardOutput();
        const auto end = std::chrono::steady_clock::now();
        child.waitForFinished(30000);
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.value(0) != "frame") {
            state.SkipWithError("the child drew no frame");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        residentMiB = fields.value(1).toDouble() / 1024.0;
        worlds = fields.value(2).toDouble();
    }
    state.counters["resident_MiB"] = residentMiB;
    state.counters["worlds"] = worlds;
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    fillCache(QDir(folder.path()).filePath(u"cache"_s));
    g_program = QCoreApplication::applicationFilePath();
    g_folder = folder.path();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
