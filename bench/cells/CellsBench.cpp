// The cell menu's key over every tile of a large scene for one frame in which nothing changed, and
// the detail sheet's model taking a 1,000-item list cell (what its first frame waits for).
#include "cells/detail/WidgetDetailSheetModel.h"
#include "cells/menu/WidgetMenu.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <string>

using namespace tarvik;

namespace {

widgets::WidgetAsset cell(int index, int items) {
    std::string json = R"({"id": "a)" + std::to_string(index) +
                       R"(", "name": "Cell", "type": "tarvik/list", "createdAt": "2026-01-01T00:00:00.000Z",
        "viewConfig": {"widget_size": 2, "widget_rows": 2, "camera_3d": {"azimuth": 0.5}},
        "widgetData": {"type": "list", "items": [)";
    for (int i = 0; i < items; ++i)
        json += (i ? "," : "") + std::string(R"({"title": "Item )") + std::to_string(i) +
                R"(", "externalId": "i)" + std::to_string(i) + R"(", "content": "Some text"})";
    json += "]}}";
    return widgets::WidgetAsset::fromJson(QByteArrayView(json.data(), qsizetype(json.size())));
}

void BM_MenuKeysOfAnUnchangedScene(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    std::vector<cells::WidgetMenuKey> previous;
    std::vector<cells::WidgetMenuKey> current;
    for (int i = 0; i < tiles; ++i) {
        cells::WidgetMenuKey key;
        key.asset = *cell(i, 5).asset();
        previous.push_back(key);
        current.push_back(std::move(key)); // the next frame's copy, equal
    }
    for (auto _ : state) {
        int rebuilt = 0;
        for (int i = 0; i < tiles; ++i)
            rebuilt += previous[std::size_t(i)] == current[std::size_t(i)] ? 0 : 1;
        benchmark::DoNotOptimize(rebuilt);
    }
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_MenuKeysOfAnUnchangedScene)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_DetailSheetOfALongList(benchmark::State& state) {
    const auto asset = cell(1, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        cells::WidgetDetailSheetModel sheet(cells::CellSheetServices{});
        sheet.setContext(QVariantMap{{QStringLiteral("id"), QStringLiteral("ctx")},
                                     {QStringLiteral("asset"), QVariant::fromValue(asset)}});
        benchmark::DoNotOptimize(sheet.toolbarItems());
        benchmark::DoNotOptimize(sheet.cellMenu());
        benchmark::DoNotOptimize(sheet.headerTitle());
        sheet.openItem(QStringLiteral("i999"));
        benchmark::DoNotOptimize(sheet.currentItem());
    }
}
BENCHMARK(BM_DetailSheetOfALongList)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
