// The cell menu's key over every tile of a large scene for one frame in which nothing changed, the
// detail sheet's model taking a 1,000-item list cell (what its first frame waits for), a 1 MB note
// made into the markdown view's rows, and one keystroke's edit rule in a 1 MB note.
#include "cells/detail/WidgetDetailSheetModel.h"
#include "cells/menu/WidgetMenu.h"
#include "cells/note/NoteEditorModel.h"
#include "model/core/Clock.h"
#include "widgets/markdown/MarkdownBlocks.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <string>

using namespace tarvik;

namespace {

// Makes a tarvik/list asset by writing its JSON and parsing it, so the benchmarks get an asset of
// the parsed kind. The index only sets the id, which keeps tiles distinct; items sets the list's
// length, counted from 0: cell(1, 1000) is "a1" with external ids "i0" to "i999".
widgets::WidgetAsset cell(int index, int items) {
    std::string json = R"({"id": "a)" + std::to_string(index) +
                       R"(", "name": "Cell", "type": "tarvik/list", "createdAt": "2026-01-01T00:00:00.000Z",
        "viewConfig": {"widget_size": 2, "widget_rows": 2, "camera_3d": {"azimuth": 0.5}},
        "widgetData": {"type": "list", "items": [)";
    // The comma goes before each item but the first, so items = 0 leaves a valid empty array for
    // the closing brackets below.
    for (int i = 0; i < items; ++i)
        json += (i ? "," : "") + std::string(R"({"title": "Item )") + std::to_string(i) +
                R"(", "externalId": "i)" + std::to_string(i) + R"(", "content": "Some text"})";
    json += "]}}";
    return widgets::WidgetAsset::fromJson(QByteArrayView(json.data(), qsizetype(json.size())));
}

// Times only the comparison of two frames' keys; building the assets, the layout and both vectors
// happens before the loop.
void BM_MenuKeysOfAnUnchangedScene(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    std::vector<cells::WidgetMenuKey> previous;
    std::vector<cells::WidgetMenuKey> current;
    // The section's layout, held once and shared by every tile's key (as the grid does).
    std::vector<cells::WidgetMenuLayout::Slot> slots;
    // A slot takes nothing but the viewConfig, which is the same for any item count, so an empty
    // list is enough here.
    for (int i = 0; i < tiles; ++i)
        slots.emplace_back(QStringLiteral("a") + QString::number(i), cell(i, 0).asset()->viewConfig);
    const cells::WidgetMenuLayout layout(std::move(slots));
    for (int i = 0; i < tiles; ++i) {
        cells::WidgetMenuKey key;
        key.asset = *cell(i, 5).asset();
        key.layout = layout;
        // Copy first, move second: the other way round, previous would receive a moved-from key
        // and the pairs would no longer match.
        previous.push_back(key);
        current.push_back(std::move(key)); // the next frame's copy, equal
    }
    for (auto _ : state) {
        int rebuilt = 0;
        // Adds 1 for each pair that differs. Each pair was made from one key, so the count stays
        // at 0 as long as equality compares by value.
        for (int i = 0; i < tiles; ++i)
            rebuilt += previous[std::size_t(i)] == current[std::size_t(i)] ? 0 : 1;
        benchmark::DoNotOptimize(rebuilt);
    }
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_MenuKeysOfAnUnchangedScene)->Arg(5000)->Unit(benchmark::kMillisecond);

// The asset is parsed once, outside the timing. The sheet model is new in each iteration, so
// setContext starts from an empty model and not from one that already holds this cell.
void BM_DetailSheetOfALongList(benchmark::State& state) {
    const auto asset = cell(1, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        cells::WidgetDetailSheetModel sheet(cells::CellSheetServices{});
        sheet.setContext(QVariantMap{{QStringLiteral("id"), QStringLiteral("ctx")},
                                     {QStringLiteral("asset"), QVariant::fromValue(asset)}});
        benchmark::DoNotOptimize(sheet.toolbarItems());
        benchmark::DoNotOptimize(sheet.cellMenu());
        benchmark::DoNotOptimize(sheet.headerTitle());
        // The last item of the 1,000 that cell() numbers from "i0". With an argument below 1000 no
        // item would have this id.
        sheet.openItem(QStringLiteral("i999"));
        benchmark::DoNotOptimize(sheet.currentItem());
    }
}
BENCHMARK(BM_DetailSheetOfALongList)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Appends whole chunks until the text has at least 1,048,576 UTF-16 units, so it can run over by
// less than one chunk. The text is plain ASCII, so its UTF-8 form has the same length in bytes.
QString megabyteNote() {
    QString text;
    const QString chunk = QStringLiteral(
        "## Section\n\nA paragraph with **strong** and *emphasis*, `code` and a "
        "[link](https://example.org).\n\n"
        "- first item\n- second item\n1. numbered\n\n> a quote\n\n| a | b |\n|---|:-:|\n| 1 | 2 |\n\n");
    while (text.size() < 1024 * 1024)
        text += chunk;
    return text;
}

} // namespace

void BM_MarkdownRowsOfAMegabyteNote(benchmark::State& state) {
    const QString note = megabyteNote();
    widgets::MarkdownRowOptions options;
    options.style = widgets::MarkdownStyle::compact;
    for (auto _ : state)
        benchmark::DoNotOptimize(widgets::markdownRows(note, options));
}
BENCHMARK(BM_MarkdownRowsOfAMegabyteNote)->Unit(benchmark::kMillisecond);

void BM_KeystrokeInAMegabyteNote(benchmark::State& state) {
    // The services hold a plain pointer to the clock, so the clock is declared before the editor
    // and outlives it. Nothing here moves the clock.
    model::ManualClock clock;
    cells::NoteEditorServices services;
    services.clock = &clock;
    cells::NoteEditorModel editor(services);
    model::Asset asset;
    asset.id = QStringLiteral("n1");
    asset.type = QStringLiteral("tarvik/note");
    asset.fields = model::AnyCodableMap{{QStringLiteral("content"), model::AnyCodable(megabyteNote())}};
    editor.open(asset, QStringLiteral("s1"), false, true, false);
    // Starts from what the editor itself holds after open, so the first edit differs from it by
    // the one typed letter.
    QString text = editor.content();
    for (auto _ : state) {
        // The text is never reset: after n iterations it is n characters longer than the opened
        // note. The append is part of the timed work.
        text.append(QLatin1Char('x'));
        editor.edit(text);
    }
}
BENCHMARK(BM_KeystrokeInAMegabyteNote)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // The history's frame figures draw offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads QT_QPA_PLATFORM while the application is constructed, so the default has to be set
    // above this line; a value given by the caller is kept.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
