// One browser_snapshot page call on a page of 5,000 elements (links, buttons, fields and plain
// text), from installing the page object to its JSON back in the program: the aim is under 200 ms
// at the median. The page object is removed before each run, so every run installs it again.
#include "device/browser/BrowserPageScript.h"
#include "model/core/Clock.h"
#include "support/WebPageLoad.h"
#include "widgets/web/WebEngineSetup.h"
#include "widgets/web/browser/BrowserToolPages.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace tarvik;

namespace {

QWebEngineProfile* g_profile = nullptr;

QString bigPage() {
    QString html = u"<!doctype html><title>Catalogue</title><body><h1>Catalogue</h1>"_s;
    for (int i = 0; i < 1250; ++i) {
        const QString n = QString::number(i);
        html += u"<div class='row'><a href='/item/"_s + n + u"'>Item "_s + n + u"</a> <button>Add "_s + n +
                u"</button> <input name='qty"_s + n + u"' value='1'> <span>In stock</span></div>"_s;
    }
    return html + u"<button>Place your order</button></body>"_s;
}

bool load(QWebEnginePage& page) {
    return bench::waitForPageLoad(
        page, [&page] { page.setHtml(bigPage(), QUrl(u"https://shop.example/catalogue"_s)); });
}

void BM_SnapshotOf5000Elements(benchmark::State& state) {
    QWebEnginePage page(g_profile);
    if (!load(page)) {
        state.SkipWithError("the page did not load");
        return;
    }
    auto tools = widgets::web::browserToolPage(&page, model::Clock::system());
    const QString call = device::browserPageCall(u"return window.__tarvikBrowser.snapshot();"_s);
    qsizetype bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh document's first call: the object is installed again.
        QCoro::waitFor(tools->run(u"delete window.__tarvikBrowser;"_s, {}, device::BrowserPage::World::tools,
                                  std::chrono::seconds(30)));
        state.ResumeTiming();
        const std::optional<QString> answer =
            QCoro::waitFor(tools->run(call, {}, device::BrowserPage::World::tools, std::chrono::seconds(30)));
        if (!answer || !answer->startsWith(u"{\"ok\":true"_s)) {
            state.SkipWithError("the snapshot failed");
            return;
        }
        bytes = answer->size();
    }
    state.counters["json_chars"] = double(bytes);
}
BENCHMARK(BM_SnapshotOf5000Elements)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    widgets::web::initializeWebEngine();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_profile = new QWebEngineProfile(&app); // off the record
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
