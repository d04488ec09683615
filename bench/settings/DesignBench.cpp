// The design page at size: the logo editor's render of a 4000 × 4000 logo (decoded at 1600) on a
// worker, and twenty accent picks inside the check's wait, which must send one check.
#include "support/SettingsStage.h"

#include "settings/design/DesignPageModel.h"

#include "kit/logo/LogoImage.h"
#include "support/routes/BrandRoutes.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarvik;
using namespace Qt::Literals::StringLiterals;

namespace {

// A 4000 × 4000 logo: a flat ground with a drawing in the middle.
QByteArray largeLogo() {
    QImage image(4000, 4000, QImage::Format_ARGB32);
    image.fill(QColor(0xf2, 0xee, 0xe5));
    for (int y = 1200; y < 2800; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 800; x < 3200; ++x)
            row[x] = ((x / 200 + y / 200) % 2) ? qRgb(0x0f, 0x7c, 0x86) : qRgb(0xf2, 0xc1, 0x4e);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The figures of the last runs, printed against their aims when the program ends.
double g_renderMs = 0;
int g_checkRequests = -1;

// One render as the editor runs it: handed to a worker and awaited on this thread.
void BM_LogoEditorRender(benchmark::State& state) {
    const QByteArray logo = largeLogo();
    kit::LogoImage::Edit edit;
    edit.removeBackground = true;
    edit.trim = true;
    edit.padding = 0.08;
    edit.square = true;
    QElapsedTimer clock;
    qint64 totalNs = 0;
    for (auto _ : state) {
        clock.start();
        bool done = false;
        std::optional<QByteArray> result;
        auto task = [](const QByteArray& data, kit::LogoImage::Edit e, std::optional<QByteArray>& out,
                       bool& finished) -> QCoro::Task<void> {
            out = co_await kit::LogoImage::renderAsync(data, e);
            finished = true;
        }(logo, edit, result, done);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        totalNs += clock.nsecsElapsed();
        benchmark::DoNotOptimize(result);
        if (!result)
            state.SkipWithError("the render gave nothing");
    }
    if (state.iterations() > 0)
        g_renderMs = double(totalNs) / 1e6 / double(state.iterations());
}
BENCHMARK(BM_LogoEditorRender)->Name("Design/LogoRender4000")->Unit(benchmark::kMillisecond)->UseRealTime();

// Twenty picks of the accent, each 15 ms after the last, then the check's wait: one check request.
void BM_AccentPicks(benchmark::State& state) {
    settings::testing::SettingsStage stage;
    testing::BrandRoutes brands;
    brands.install(stage.server);
    settings::design::DesignPageModel page(stage.services(), u"w1"_s, true);
    QSignalSpy loaded(&page, &settings::design::DesignPageModel::loadEnded);
    page.appear();
    testing::waitUntil([&] { return loaded.count() == 1; });
    int checks = 0;
    for (auto _ : state) {
        stage.server.clearRequests();
        QSignalSpy checked(&page, &settings::design::DesignPageModel::checkEnded);
        for (int n = 0; n < 20; ++n) {
            page.pickAccent(u"#%1"_s.arg(0x203040 + n * 0x010101 + state.iterations(), 6, 16, QChar(u'0')));
            stage.clock.advance(std::chrono::milliseconds(15));
        }
        stage.clock.advance(std::chrono::milliseconds(350));
        testing::waitUntil([&] { return checked.count() == 1; });
        checks = static_cast<int>(stage.server.requestsTo("POST", u"/api/scenes/:id/brand/check"_s).size());
    }
    state.counters["check requests"] = checks;
    g_checkRequests = checks;
}
BENCHMARK(BM_AccentPicks)->Name("Design/TwentyAccentPicks")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

void printDesignAims() {
    if (g_renderMs > 0)
        std::printf("logo render of a 4000 x 4000 PNG (last runs): %.0f ms (aim under 150 ms)\n", g_renderMs);
    if (g_checkRequests >= 0)
        std::printf("check requests after twenty accent picks: %d (aim exactly 1)\n", g_checkRequests);
}
