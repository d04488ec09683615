// The grid section drawn offscreen over a scene of thousands of cells: the first frame (model,
// layout, delegates for the window, one render) and one scroll step of a screen's height (the
// window moves, delegates are traded, one render).
#include "kit/KitFixture.h"
#include "scene/grid/AssetGridSectionModel.h"
#include "scene/screens/GridFixture.h"
#include "support/qml/QmlHarness.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::scene::grid::AssetGridSectionModel;

namespace {

const QString kPage = tarvik::testing::gridPageQml();

constexpr QSize kWindow(1200, 900);

void BM_FirstFrame(benchmark::State& state) {
    tarvik::kit::testing::KitFixture kit;
    const auto cells = tarvik::testing::manyGridCells(int(state.range(0)));
    int delegates = 0;
    for (auto _ : state) {
        AssetGridSectionModel section;
        section.setAssets(cells);
        tarvik::testing::QmlHarness qml(kWindow);
        QQuickItem* page = qml.create(kPage, {{u"section"_s, QVariant::fromValue(&section)}});
        if (!page) {
            state.SkipWithError(qml.errors().toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(qml.render());
        delegates = section.window()->rowCount();
    }
    state.counters["cells"] = double(state.range(0));
    state.counters["delegates"] = delegates;
}
BENCHMARK(BM_FirstFrame)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ScrollStep(benchmark::State& state) {
    tarvik::kit::testing::KitFixture kit;
    AssetGridSectionModel section;
    section.setAssets(tarvik::testing::manyGridCells(int(state.range(0))));
    tarvik::testing::QmlHarness qml(kWindow);
    QQuickItem* page = qml.create(kPage, {{u"section"_s, QVariant::fromValue(&section)}});
    if (!page) {
        state.SkipWithError(qml.errors().toStdString().c_str());
        return;
    }
    qml.render();
    const double step = kWindow.height();
    const double bottom = page->property("contentHeight").toDouble() - step;
    double y = 0;
    double direction = 1;
    for (auto _ : state) {
        y += direction * step;
        if (y >= bottom || y <= 0)
            direction = -direction;
        page->setProperty("contentY", y);
        benchmark::DoNotOptimize(qml.render());
    }
    state.counters["cells"] = double(state.range(0));
    state.counters["delegates"] = section.window()->rowCount();
}
BENCHMARK(BM_ScrollStep)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
