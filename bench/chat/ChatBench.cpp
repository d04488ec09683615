// The time from making a job's chat view to its page saying it is ready (the stand-in page posts
// "ready" once its messages are drawn): a fresh load, against a page taken back from the cache of
// recent pages. The aim: the cache hit under a tenth of the fresh load.
#include "DevServer.h"
#include "SeedState.h"
#include "jobs/chat/ChatWebViewCache.h"
#include "jobs/chat/JobConversationModel.h"
#include "model/core/Clock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace tarvik;

namespace {

struct Stage {
    std::unique_ptr<devserver::DevServer> dev;
    QString base, token;
    jobs::ChatBridgeContext context;
    std::unique_ptr<jobs::ChatWebViewCache> cache;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQmlComponent> component;

    Stage() {
        dev = std::make_unique<devserver::DevServer>(
            devserver::SeedState::load(QString::fromUtf8(TARVIK_DEVSERVER_DEFAULT_SEED)));
        dev->start();
        base = dev->server().baseUrl().toString();
        if (base.endsWith(u'/'))
            base.chop(1);
        token = QString::fromUtf8(dev->auth().validToken());
        context.serverBase = [this] { return base; };
        context.token = [this] { return std::optional<QString>(token); };
        context.clock = &model::Clock::system();
        cache = std::make_unique<jobs::ChatWebViewCache>(model::Clock::system());
        window.resize(480, 640);
        window.show();
        component =
            std::make_unique<QQmlComponent>(&engine, QUrl(u"qrc:/qt/qml/Tarvik/Jobs/ChatWebView.qml"_s));
    }

    // Milliseconds from making the conversation to its page's "ready".
    double open(const QString& id, std::unique_ptr<jobs::JobConversationModel>& out) {
        QElapsedTimer timer;
        QEventLoop loop;
        timer.start();
        out = std::make_unique<jobs::JobConversationModel>(context, *cache, model::Clock::system());
        QObject::connect(out.get(), &jobs::JobConversationModel::pageReady, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        out->setConversationId(id);
        if (QObject* cached = out->takeCachedView()) {
            qobject_cast<QQuickItem*>(cached)->setParentItem(window.contentItem());
        } else {
            auto* item = qobject_cast<QQuickItem*>(component->create());
            item->setParentItem(window.contentItem());
            item->setSize(QSizeF(480, 640));
            item->setParent(out.get());
            out->adoptView(item);
        }
        loop.exec();
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
};

std::unique_ptr<Stage> g_stage;
Stage& stage() {
    return *g_stage;
}

double g_fresh = 0, g_cached = 0;

void BM_ChatPageFresh(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<jobs::JobConversationModel> conversation;
        const double ms = stage().open(u"j-launch-metrics"_s, conversation);
        conversation.reset();                       // given up: the page goes to the cache
        stage().cache->take(u"j-launch-metrics"_s); // and is dropped, so the next load is fresh
        state.SetIterationTime(ms / 1000.0);
        g_fresh = ms;
    }
}

void BM_ChatPageFromCache(benchmark::State& state) {
    std::unique_ptr<jobs::JobConversationModel> first;
    stage().open(u"j-launch-notes"_s, first);
    first.reset();
    for (auto _ : state) {
        std::unique_ptr<jobs::JobConversationModel> again;
        const double ms = stage().open(u"j-launch-notes"_s, again);
        again.reset(); // back into the cache for the next round
        state.SetIterationTime(ms / 1000.0);
        g_cached = ms;
    }
}

BENCHMARK(BM_ChatPageFresh)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatPageFromCache)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_stage = std::make_unique<Stage>();
    benchmark::RunSpecifiedBenchmarks();
    g_stage.reset();
    if (g_fresh > 0)
        std::printf("cache hit / fresh load (last runs): %.2g (aim under 0.1)\n", g_cached / g_fresh);
    benchmark::Shutdown();
    return 0;
}
