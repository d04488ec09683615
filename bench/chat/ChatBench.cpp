// What a person waits for when a job's chat opens: from making its chat view until its page is
// ready (the stand-in page posts "ready" once its messages are laid out) and the window shows it,
// drawn, in a frame: a fresh load, against a page taken back from the cache of recent pages. The
// aim: the cache hit under a tenth of the fresh load.
//
// Run as root, the browser engine needs its sandbox switched off (QTWEBENGINE_DISABLE_SANDBOX=1);
// without it the benchmark says so and stops before the engine starts.
#include "DevServer.h"
#include "SeedState.h"
#include "jobs/chat/ChatBridge.h"
#include "jobs/chat/ChatWebViewCache.h"
#include "jobs/chat/JobConversationModel.h"
#include "model/core/Clock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include <unistd.h>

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

    // Whether the window's current frame shows the view's page: any pixel inside the view that is
    // not the window's own colour (the page draws no background, only its messages).
    bool drawn(const QQuickItem& view) {
        const QImage frame = window.grabWindow();
        const QRect area =
            view.mapRectToScene(QRectF(0, 0, view.width(), view.height())).toAlignedRect() & frame.rect();
        const QRgb blank = window.color().rgb();
        for (int y = area.top(); y <= area.bottom(); y += 2) {
            for (int x = area.left(); x <= area.right(); x += 2) {
                if ((frame.pixel(x, y) & 0xffffff) != (blank & 0xffffff))
                    return true;
            }
        }
        return false;
    }

    // Milliseconds from making the conversation to its page's "ready" and a frame that shows it;
    // negative when either did not come within 30 s.
    double open(const QString& id, std::unique_ptr<jobs::JobConversationModel>& out) {
        QElapsedTimer timer;
        timer.start();
        out = std::make_unique<jobs::JobConversationModel>(context, *cache, model::Clock::system());
        bool ready = false;
        QObject::connect(out.get(), &jobs::JobConversationModel::pageReady, out.get(),
                         [&ready] { ready = true; });
        out->setConversationId(id);
        QQuickItem* view = nullptr;
        if (QObject* cached = out->takeCachedView()) {
            view = qobject_cast<QQuickItem*>(cached);
            view->setParentItem(window.contentItem());
            view->setVisible(true);
        } else {
            view = qobject_cast<QQuickItem*>(component->create());
            view->setParentItem(window.contentItem());
            view->setSize(QSizeF(480, 640));
            view->setParent(out.get());
            out->adoptView(view);
        }
        // Looked at every few milliseconds: the offscreen window draws only when asked.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (ready && drawn(*view))
                loop.quit();
        });
        poll.start(2);
        QTimer::singleShot(30000, &loop, [&loop] { loop.exit(1); });
        if (loop.exec() != 0)
            return -1;
        shown = view;
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }

    // The conversation given up as its page leaves the screen: the view goes out of the window
    // and, with its page still loaded, into the cache.
    void close(std::unique_ptr<jobs::JobConversationModel>& conversation) {
        if (shown) {
            shown->setVisible(false);
            shown->setParentItem(nullptr);
            shown = nullptr;
        }
        conversation.reset();
    }

    QPointer<QQuickItem> shown;
};

// Lives in main: a stage left to the exit handlers would be torn down under a running event loop
// if the browser engine ends the process from inside it.
Stage* g_stage = nullptr;
Stage& stage() {
    return *g_stage;
}

double g_fresh = 0, g_cached = 0;
bool g_failed = false; // a page that never showed: the run exits with 1

void BM_ChatPageFresh(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<jobs::JobConversationModel> conversation;
        const double ms = stage().open(u"j-launch-metrics"_s, conversation);
        if (ms < 0) {
            g_failed = true;
            state.SkipWithError("the fresh page was not shown within 30 s");
            return;
        }
        stage().close(conversation); // given up: the page goes to the cache
        // and is dropped, so the next load is fresh
        if (auto entry = stage().cache->take(u"j-launch-metrics"_s)) {
            if (entry->bridge)
                entry->bridge->retire();
            delete entry->view.data();
            delete entry->bridge.data();
        }
        state.SetIterationTime(ms / 1000.0);
        g_fresh = ms;
    }
}

void BM_ChatPageFromCache(benchmark::State& state) {
    std::unique_ptr<jobs::JobConversationModel> first;
    if (stage().open(u"j-launch-notes"_s, first) < 0) {
        g_failed = true;
        state.SkipWithError("the first page was not shown within 30 s");
        return;
    }
    stage().close(first);
    for (auto _ : state) {
        std::unique_ptr<jobs::JobConversationModel> again;
        const double ms = stage().open(u"j-launch-notes"_s, again);
        if (ms < 0) {
            g_failed = true;
            state.SkipWithError("the cached page was not shown within 30 s");
            return;
        }
        stage().close(again); // back into the cache for the next round
        state.SetIterationTime(ms / 1000.0);
        g_cached = ms;
    }
}

BENCHMARK(BM_ChatPageFresh)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatPageFromCache)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The engine refuses to start as root with its sandbox on, and ends the process from inside the
// first page's making; say so before anything starts.
bool sandboxRefusesRoot() {
    if (::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return false;
    return !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(u"--no-sandbox"_s);
}

} // namespace

int main(int argc, char** argv) {
    if (sandboxRefusesRoot()) {
        std::fprintf(stderr,
                     "bench_chat: run as root, the browser engine needs QTWEBENGINE_DISABLE_SANDBOX=1\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        Stage held;
        g_stage = &held;
        benchmark::RunSpecifiedBenchmarks();
        g_stage = nullptr;
    }
    if (g_fresh > 0)
        std::printf("cache hit / fresh load (last runs): %.2g (aim under 0.1)\n", g_cached / g_fresh);
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
